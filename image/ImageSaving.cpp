/*
 * Turns an image into a saved view, carries that view as text inside a PNG, and sets up an image
 * from it again. On the way out, Saved fills the record and SavePng writes its text beside the
 * coloured pixels. On the way back, ReadSavedView parses the text and FromSaved applies it; no
 * calculation is started there, so the caller still has to run one.
 */
#include "image/ImageSaving.h"

#include <string>

#include "base/Error.h"
#include "base/ImageFile.h"
#include "base/Memory.h"
#include "image/DeepJobBudget.h"
#include "image/FractalImage.h"
#include "image/KindThreads.h"
#include "base/Translation.h"

TSavedView TFractalImage::Saved(int32_t threads, const TSelection* selection) const
{
    TSavedView v;
    v.Kind = FKind;
    v.Width = FWidth;
    v.Height = FHeight;
    v.Threads = threads;
    v.View = FView;
    v.JuliaC = IsJuliaKind(FKind) ? FJuliaC : MakeComplex(0.0L, 0.0L);
    v.Red = Channels().Red;
    v.Green = Channels().Green;
    v.Blue = Channels().Blue;
    v.MaxIter = FMaxIter;
    v.Coloring = Coloring();
    v.Samples = FSamples;
    if (selection && selection->Size > 0.0L) {
        v.HasSelection = true;
        v.Selection = *selection;
    }
    if (FDeep) {
        v.Deep = true;
        // A deep image's View holds only offsets, so the centre goes along as decimal text with
        // its precision.
        v.CentreRe = FDeep->CentreRe.ToDecimal();
        v.CentreIm = FDeep->CentreIm.ToDecimal();
        v.CentreBits = int32_t(FDeep->MinBits);
        v.Rounds = LimitRounds();
        // Given rounds may still lie ahead, so the last one counts: rounds 1000 and 2000 save 2000
        // even if the image stands at 1000.
        if (!v.Rounds.empty()) v.MaxIter = v.Rounds.back();
    }
    return v;
}

void TFractalImage::SavePng(const QString& fileName, const TSavedView& view,
                            const QList<QPair<QString, QString>>& moreTexts) const
{
    // Declared before the picture so that its share of the budget is released after the pixels
    // are.
    TMemoryReservation memory;
    const QImage picture = Picture(&memory);
    QList<QPair<QString, QString>> texts{{QString::fromLatin1(kSavedViewKey), SavedViewText(view)}};
    texts += moreTexts;
    ::SavePng(picture, fileName, texts);
}

std::unique_ptr<TFractalImage> TFractalImage::FromSaved(const TSavedView& v, QObject* parent)
{
    if (v.Deep) {
        if (const QString refusal = DeepMemoryRefusal(v.MaxIter, IsJuliaKind(v.Kind)); !refusal.isEmpty())
            throw EFractalError(refusal);
    }
    auto image = std::make_unique<TFractalImage>(v.Kind, parent);
    // Set while the size is still 0, so that SetSize allocates the values for the whole sample
    // grid at once.
    image->SetSamples(v.Samples);
    image->SetSize(v.Width, v.Height);
    if (v.Deep) {
        // The limit travels with a deep view, and the rounds it went through.
        image->SetDeepView(DeepViewOf(v));
        // Has to follow SetDeepView, because a new view forgets the rounds.
        image->SetDeepLimit(v.MaxIter, v.Rounds);
    } else {
        image->SetView(v.View);
    }
    image->SetJuliaC(v.JuliaC);
    image->SetRed(v.Red);
    image->SetGreen(v.Green);
    image->SetBlue(v.Blue);
    image->SetColoring(v.Coloring);
    if (v.Deep) image->SetAutoLimit(v.AutoLimit);
    return image;
}

TDeepView DeepViewOf(const TSavedView& v)
{
    // Read at the precision the width gives, as it was written: saving the
    // view again writes the same text.
    TDeepView deep;
    std::string error;
    if (!DeepCentreFromText(v.CentreRe, v.CentreIm, v.View, deep, error, v.CentreBits))
        throw EFractalError(Tr("ImageSaving", "ビューの中心が読めません: ") + QString::fromStdString(error));
    return deep;
}

QString SavedViewText(const TSavedView& view) { return QString::fromStdString(WriteSavedView(view)); }

TSavedView ReadSavedView(const QString& fileName)
{
    const QString prefix = Tr("ImageSaving", "'%1' からビューを開けません: ").arg(fileName);
    // Only the text: the image is never decoded, however large it says it is.
    const QString text = ReadPngText(fileName, QString::fromLatin1(kSavedViewKey), prefix);
    if (text.isEmpty()) throw EFractalError(prefix + Tr("ImageSaving", "この PNG にはビューの情報がありません"));
    TSavedView view;
    std::string error;
    if (!ParseSavedView(text.toStdString(), view, error)) throw EFractalError(prefix + QString::fromStdString(error));
    return view;
}
