/*
 * Writes an image's escape counts, smooth parts and distance estimates to an OpenEXR file and
 * reads them back. The library is handed slices, a base address with a step per pixel and per row,
 * that point straight into the vectors, so a vector must have its full size before its slice is
 * made. What the library throws is caught here and handed on as false with its text in `error`.
 */
#include "exr/RawCounts.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>
#include <ImfOutputFile.h>
#include <ImfStringAttribute.h>
#include <cmath>
#include <exception>

bool WriteRawCounts(const std::string& fileName, const TRawCounts& raw, std::string& error)
{
    const size_t pixels = size_t(raw.Width) * size_t(raw.Height);
    // The sign test comes first: a negative size would make `pixels` huge, but the chain has
    // failed by then. The other tests keep the library from reading past a vector's end, as a
    // slice carries no length.
    if (raw.Width <= 0 || raw.Height <= 0 || raw.Counts.size() != pixels ||
        (!raw.Smooth.empty() && raw.Smooth.size() != pixels) ||
        (!raw.Distance.empty() && raw.Distance.size() != 2 * pixels)) {
        error = "size";
        return false;
    }
    // NF is written even without smooth parts, as zeros. Declared outside the try block, the
    // vector lives until writePixels has read it.
    const std::vector<float> zeros = raw.Smooth.empty() ? std::vector<float>(pixels) : std::vector<float>();
    const float* smooth = raw.Smooth.empty() ? zeros.data() : raw.Smooth.data();
    std::vector<float> modulus;
    if (!raw.Distance.empty()) {
        modulus.resize(pixels);
        // The length of the pixel's (x, y) pair: (3, 4) gives 5.
        for (size_t i = 0; i < pixels; ++i) modulus[i] = std::hypot(raw.Distance[2 * i], raw.Distance[2 * i + 1]);
    }
    try {
        Imf::Header header(raw.Width, raw.Height);
        header.compression() = Imf::ZIP_COMPRESSION;
        header.channels().insert("N", Imf::Channel(Imf::UINT));
        header.channels().insert("NF", Imf::Channel(Imf::FLOAT));
        if (!raw.Distance.empty())
            for (const char* name : {"DE", "DEX", "DEY"}) header.channels().insert(name, Imf::Channel(Imf::FLOAT));
        for (const auto& [name, text] : raw.Texts) header.insert(name, Imf::StringAttribute(text));
        Imf::OutputFile file(fileName.c_str(), header, 1);
        Imf::FrameBuffer buffer;
        // This header's data window starts at (0, 0), so the base is the first element. Slice
        // wants a char* although writing only reads through it, hence the const_cast.
        buffer.insert("N", Imf::Slice(Imf::UINT, reinterpret_cast<char*>(const_cast<uint32_t*>(raw.Counts.data())),
                                      sizeof(uint32_t), sizeof(uint32_t) * size_t(raw.Width)));
        buffer.insert("NF", Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(const_cast<float*>(smooth)), sizeof(float),
                                       sizeof(float) * size_t(raw.Width)));
        if (!raw.Distance.empty()) {
            buffer.insert("DE", Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(modulus.data()), sizeof(float),
                                           sizeof(float) * size_t(raw.Width)));
            // x and y alternate in Distance: with 4-byte floats the next pixel is 8 bytes on, and
            // DEY starts 4 bytes after DEX.
            auto* xy = reinterpret_cast<char*>(const_cast<float*>(raw.Distance.data()));
            buffer.insert("DEX", Imf::Slice(Imf::FLOAT, xy, 2 * sizeof(float), 2 * sizeof(float) * size_t(raw.Width)));
            buffer.insert("DEY", Imf::Slice(Imf::FLOAT, xy + sizeof(float), 2 * sizeof(float),
                                            2 * sizeof(float) * size_t(raw.Width)));
        }
        file.setFrameBuffer(buffer);
        file.writePixels(raw.Height);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool ReadRawCounts(const std::string& fileName, TRawCounts& raw, std::string& error)
{
    try {
        Imf::InputFile file(fileName.c_str(), 1);
        const Imath::Box2i window = file.header().dataWindow();
        TRawCounts out;
        // The window's corners are inclusive: 0 to 1199 is 1200 pixels.
        out.Width = window.max.x - window.min.x + 1;
        out.Height = window.max.y - window.min.y + 1;
        const size_t pixels = size_t(out.Width) * size_t(out.Height);
        out.Counts.resize(pixels);
        out.Smooth.resize(pixels);
        // The library finds a pixel by its absolute coordinates, so the base is moved back by the
        // window's corner. With the corner at (10, 20) and a width of 100 the origin is 2010, and
        // that corner pixel lands on element 0.
        const ptrdiff_t origin = ptrdiff_t(window.min.y) * out.Width + window.min.x;
        Imf::FrameBuffer buffer;
        buffer.insert("N", Imf::Slice(Imf::UINT, reinterpret_cast<char*>(out.Counts.data() - origin), sizeof(uint32_t),
                                      sizeof(uint32_t) * size_t(out.Width)));
        buffer.insert("NF", Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(out.Smooth.data() - origin), sizeof(float),
                                       sizeof(float) * size_t(out.Width)));
        // DEX decides whether there are distances. DE is not read, being the modulus of the other
        // two.
        const bool distance = file.header().channels().findChannel("DEX") != nullptr;
        if (distance) {
            out.Distance.resize(2 * pixels);
            char* xy = reinterpret_cast<char*>(out.Distance.data() - 2 * origin);
            buffer.insert("DEX", Imf::Slice(Imf::FLOAT, xy, 2 * sizeof(float), 2 * sizeof(float) * size_t(out.Width)));
            buffer.insert("DEY", Imf::Slice(Imf::FLOAT, xy + sizeof(float), 2 * sizeof(float),
                                            2 * sizeof(float) * size_t(out.Width)));
        }
        file.setFrameBuffer(buffer);
        file.readPixels(window.min.y, window.max.y);
        for (auto i = file.header().begin(); i != file.header().end(); ++i)
            if (const auto* text = dynamic_cast<const Imf::StringAttribute*>(&i.attribute()))
                out.Texts.emplace_back(i.name(), text->value());
        // Assigned once everything has been read: a failure leaves the caller's `raw` as it was.
        raw = std::move(out);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}
