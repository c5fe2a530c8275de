#pragma once
// The program's one error type: it carries the Japanese message that the
// desktop shows in a box and the renderer prints. Qt Core only.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>
#include <new>
#include "base/Translation.h"

class EFractalError : public std::exception {
public:
    explicit EFractalError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Integer conversion of text: decimal digits with an optional minus sign,
// within 32 bits; anything else fails with the conversion error.
int32_t StrToInt(const QString& text);
// The same without the error: false for a text that is not an integer.
bool TryStrToInt(const QString& text, int32_t& value);

// Runs work and returns the message of the error it raised, or an empty
// text when it raised none.
template <typename F>
QString ErrorOf(F&& work)
{
    try {
        work();
    } catch (const EFractalError& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return Tr("Error", "メモリが足りません");
    }
    return QString();
}
