/*
 * Opens a fractal window at a typed centre, view width and image size, with a constant for Julia
 * sets. FillFrom can first load the fields from an existing window. On OK, ConnectOk runs
 * BitBtn1Click, which checks the texts, has TypedView build a saved view from them and passes that
 * to OpenSavedView. The centre travels both as text and as long double, because the text can hold
 * more digits than the number. A refused entry is thrown as ERefusedEntry, so the dialog stays
 * open with that field selected.
 */
#include "app/GoTo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/CalcSpec.h"
#include "app/DialogEntry.h"
#include "core/DecimalText.h"
#include "deep/Location.h"
#include "fractal/Manderu.h"
#include "fractal/WindowView.h"
#include "image/KindThreads.h"
#include "image/TypedView.h"
#include "widgets/Forms.h"
#include "base/Translation.h"

TfrmGoTo* frmGoTo = nullptr;

namespace {
// A decimal text of at most kMaxCentreText characters within ±limit; the
// text itself is returned without the spaces a paste brings along.
std::string DecimalEntry(QLineEdit* edit, const QString& name, long double limit, bool positive, long double& value)
{
    // Trimming comes before the length test, so surrounding spaces do not count towards the limit.
    const QString text = edit->text().trimmed();
    if (text.size() > qsizetype(kMaxCentreText))
        throw ERefusedEntry(edit, Tr("GoTo", "%1は %2 文字までにしてください").arg(name).arg(kMaxCentreText));
    const std::string digits = text.toStdString();
    // Decimal text beyond the 80-bit range ("1e-5000") is out of range, not bad text.
    const bool parsed = ParseDecimal(digits, value);
    // Refuses text that is no decimal number and, for a positive field, zero or a negative value.
    // The last test covers negative text that could not be parsed: "-1e-5000" is reported as not
    // positive, rather than as out of range.
    if (!IsDecimalText(digits) || (parsed && positive && !(value > 0.0L)) || (!parsed && positive && digits[0] == '-'))
        throw ERefusedEntry(edit, (positive ? Tr("GoTo", "%1：'%2' は正の有限の十進数ではありません")
                                            : Tr("GoTo", "%1：'%2' は有限の十進数ではありません"))
                                      .arg(name, text.left(40)));
    // The value is read only if parsing succeeded. Writing the test as a negated <= also refuses a
    // NaN. The message spells out its bounds as fixed text, so a change to the limits has to be
    // repeated there.
    if (!parsed || !(std::fabs(value) <= limit) || (positive && value < kDeepMinWidth))
        throw ERefusedEntry(edit, Tr("GoTo", "%1は %2 から %3 までの数で指定してください（%4 は扱えません）")
                                      .arg(name, positive ? QStringLiteral("1e-4900") : QStringLiteral("-1000000"),
                                           QStringLiteral("1000000"), text.left(40)));
    return digits;
}
}  // namespace

TfrmGoTo::TfrmGoTo(QWidget* parent) : QDialog(parent)
{
    SetupDialog(this, QStringLiteral("frmGoTo"), Tr("GoTo", "座標へ移動"), 531, 426);
    // The three Mandelbrot kinds come first, then the three Julia kinds in the same order of
    // powers. FillFrom and CheckedKind depend on this order.
    const TKindButtons kinds =
        MakeKindButtons(this, 177,
                        {Tr("GoTo", "マンデルブロー集合"), Tr("GoTo", "マンデルブロー集合（Ｚ←Ｚ＾３＋Ｃ）"),
                         Tr("GoTo", "マンデルブロー集合（Ｚ←Ｚ＾４＋Ｃ）"), Tr("GoTo", "ジュリア集合"),
                         Tr("GoTo", "ジュリア集合（Ｚ←Ｚ＾３＋Ｃ）"), Tr("GoTo", "ジュリア集合（Ｚ←Ｚ＾４＋Ｃ）")});
    GroupBox1 = kinds.Group;
    RadioButton1 = kinds.Buttons[0];
    RadioButton2 = kinds.Buttons[1];
    RadioButton3 = kinds.Buttons[2];
    RadioButton4 = kinds.Buttons[3];
    RadioButton5 = kinds.Buttons[4];
    RadioButton6 = kinds.Buttons[5];

    auto field = [this](const char* label, const char* name, const QString& caption, int y, int w,
                        const QString& text) {
        MakeLabel(this, label, caption, QPoint(24, y + 3));
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(130, y, w, 20);
        return edit;
    };
    // With the default view width of 2.7, this centre makes the view run from -2.2 to 0.5 along
    // the real axis.
    edtRe = field("Label1", "edtRe", Tr("GoTo", "中心の実部"), 208, 385, QStringLiteral("-0.85"));
    edtIm = field("Label2", "edtIm", Tr("GoTo", "中心の虚部"), 232, 385, QStringLiteral("0"));
    edtJuliaRe = field("Label6", "edtJuliaRe", Tr("GoTo", "定数の実部"), 256, 385, QStringLiteral("0"));
    edtJuliaIm = field("Label7", "edtJuliaIm", Tr("GoTo", "定数の虚部"), 280, 385, QStringLiteral("0"));
    edtSpan = field("Label3", "edtSpan", Tr("GoTo", "表示の幅"), 304, 121, QStringLiteral("2.7"));
    edtWidth = field("Label4", "edtWidth", Tr("GoTo", "画像の幅"), 328, 121, QStringLiteral("200"));
    edtThread = field("Label5", "edtThread", Tr("GoTo", "スレッド数"), 352, 121, QStringLiteral("1"));
    // Beside the image's width: n x n samples a pixel.
    MakeLabel(this, "Label8", Tr("GoTo", "1 画素のサンプル（N × N）"), QPoint(290, 331));
    edtSamples = new QLineEdit(QStringLiteral("1"), this);
    edtSamples->setObjectName(QStringLiteral("edtSamples"));
    edtSamples->setGeometry(455, 328, 60, 20);
    // The constant belongs to the Julia sets alone.
    auto constantFor = [this] {
        const bool julia = RadioButton4->isChecked() || RadioButton5->isChecked() || RadioButton6->isChecked();
        edtJuliaRe->setEnabled(julia);
        edtJuliaIm->setEnabled(julia);
    };
    // Changing the choice toggles two buttons, so the function runs twice; it reads the current
    // state each time, and the last run settles the fields.
    for (QRadioButton* r : kinds.Buttons) connect(r, &QRadioButton::toggled, this, constantFor);
    // The first button was checked before the signals were connected, so the constant's fields
    // need this call to start out disabled.
    constantFor();

    BitBtn2 = MakeButton(this, "BitBtn2", Tr("GoTo", "ｷｬﾝｾﾙ"), QRect(360, 392, 75, 25));
    SetCancelGlyph(BitBtn2);
    BitBtn1 = MakeButton(this, "BitBtn1", QStringLiteral("OK"), QRect(448, 392, 75, 25));
    SetOkGlyph(BitBtn1);
    BitBtn1->setDefault(true);
    ConnectOk(this, BitBtn1, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(GroupBox1, edtRe);
    setTabOrder(edtRe, edtIm);
    setTabOrder(edtIm, edtJuliaRe);
    setTabOrder(edtJuliaRe, edtJuliaIm);
    setTabOrder(edtJuliaIm, edtSpan);
    setTabOrder(edtSpan, edtWidth);
    setTabOrder(edtWidth, edtSamples);
    setTabOrder(edtSamples, edtThread);
    setTabOrder(edtThread, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

void TfrmGoTo::FillFrom(const TfrmManderu* from)
{
    if (!from) return;
    // Checking a button also enables or disables the constant's fields through its toggled signal.
    switch (from->Image().Kind()) {
    case TViewKind::Manderu: RadioButton1->setChecked(true); break;
    case TViewKind::Manderu2: RadioButton2->setChecked(true); break;
    case TViewKind::Manderu3: RadioButton3->setChecked(true); break;
    case TViewKind::Julia: RadioButton4->setChecked(true); break;
    case TViewKind::Julia2: RadioButton5->setChecked(true); break;
    case TViewKind::Julia3: RadioButton6->setChecked(true); break;
    }
    // For a Mandelbrot window the constant's fields keep their earlier text, though they are
    // disabled.
    if (IsJuliaKind(from->Image().Kind())) {
        // Texts that read back as the window's constant, bit for bit.
        edtJuliaRe->setText(QString::fromStdString(ShortestDecimal(from->Image().JuliaC().Re)));
        edtJuliaIm->setText(QString::fromStdString(ShortestDecimal(from->Image().JuliaC().Im)));
    }
    // The factor 0.5 keeps the exact middle for odd sizes: a width of 201 gives 100.5.
    const std::string centre = from->PointText(from->FCalcWidth * 0.5L, from->FCalcHeight * 0.5L).toStdString();
    // The search starts at index 1 to pass over a minus sign of the real part. In "-0.75+0.1i" it
    // finds index 5, which gives "-0.75" as the real part. This relies on a real part without a
    // signed exponent, as the first later sign is taken as the separator.
    const size_t sign = centre.find_first_of("+-", 1);
    edtRe->setText(QString::fromStdString(centre.substr(0, sign)));
    // A plus sign is dropped and a minus sign kept, then the trailing "i" is cut off: "+0.1i"
    // becomes "0.1" and "-0.1i" becomes "-0.1".
    edtIm->setText(QString::fromStdString(centre.substr(centre[sign] == '+' ? sign + 1 : sign)).chopped(1));
    // Rounded to six significant digits, so a window reopened from this text can differ slightly
    // in width from its source.
    edtSpan->setText(QString::asprintf("%.6Lg", ViewWidth(from->View())));
    edtWidth->setText(QString::number(from->FCalcWidth));
    edtThread->setText(QString::number(from->FThreadCount));
    edtSamples->setText(QString::number(from->Image().Samples()));
}

// The first refused entry ends the checks, so one message appears at a time. The Julia constant is
// checked last, although its fields stand above the view width.
TfrmManderu* TfrmGoTo::BitBtn1Click()
{
    // Every text is checked before a window exists.
    long double re = 0.0L, im = 0.0L, span = 0.0L;
    const std::string reText = DecimalEntry(edtRe, Tr("GoTo", "中心の実部"), kMaxCoordinate, false, re);
    const std::string imText = DecimalEntry(edtIm, Tr("GoTo", "中心の虚部"), kMaxCoordinate, false, im);
    // The returned text is not needed here; the view width is passed on as a number alone.
    DecimalEntry(edtSpan, Tr("GoTo", "表示の幅"), kMaxSpan, true, span);
    const int32_t size = WholeEntry(edtWidth, Tr("GoTo", "画像の幅"), TfrmCalcSpec::kMaxWidth);
    const int32_t samples = WholeEntry(edtSamples, Tr("GoTo", "1 画素のサンプル"), kMaxSamples);
    const int32_t threads = WholeEntry(edtThread, Tr("GoTo", "スレッド数"), TfrmCalcSpec::kMaxThreads);
    const TViewKind kind = CheckedKind();
    TComplex constant{0.0L, 0.0L};
    // Checked for Julia kinds only, so unusable text left in the disabled fields cannot block a
    // Mandelbrot window.
    if (IsJuliaKind(kind)) {
        DecimalEntry(edtJuliaRe, Tr("GoTo", "定数の実部"), kMaxCoordinate, false, constant.Re);
        DecimalEntry(edtJuliaIm, Tr("GoTo", "定数の虚部"), kMaxCoordinate, false, constant.Im);
    }
    TSavedView view;
    std::string error;
    // A place that TypedView turns down is reported at the view width field, whichever entry
    // caused it.
    if (!TypedView(kind, reText, imText, MakeComplex(re, im), span, size, view, error))
        throw ERefusedEntry(edtSpan, QString::fromStdString(error));
    // TypedView is not given these three values, so they are added once it has filled the view.
    view.Threads = threads;
    view.JuliaC = constant;
    view.Samples = samples;
    return OpenSavedView(view);
}

TViewKind TfrmGoTo::CheckedKind() const
{
    if (RadioButton2->isChecked()) return TViewKind::Manderu2;
    if (RadioButton3->isChecked()) return TViewKind::Manderu3;
    if (RadioButton4->isChecked()) return TViewKind::Julia;
    if (RadioButton5->isChecked()) return TViewKind::Julia2;
    if (RadioButton6->isChecked()) return TViewKind::Julia3;
    // Covers RadioButton1, and would also apply if no button were checked.
    return TViewKind::Manderu;
}
