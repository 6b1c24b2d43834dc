/*
 * Composes the slip's texts from single columns of the print view and gets its OCR font ready.
 * CampiFreccia wraps the composing functions as fields that read the row under the cursor when
 * asked, and PipelineEstesa places them after the fields of the pipeline it wraps. For the font,
 * InstallaFontOCR comes first, so that ImpostaPassoOcr measures the family the layout's name then
 * resolves to.
 */
#include "invoices/FrecciaSlip.h"

#include "values/Formats.h"
#include "platform/report/Fonts.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// An OCR-B the system has: Debian's fonts-ocr-b names it "OCR B".
QString SystemOcrFamily(const QStringList& installed)
{
    // The order is a preference: the name the layouts use comes first, as it needs no
    // substitution. The name returned is in the system's own spelling.
    for (const char* family : {"OCR-B-10 BT", "OCR B", "OCR-B", "OCRB"})
        for (const QString& f : installed)
            if (f.compare(L(family), Qt::CaseInsensitive) == 0)
                return f;
    return {};
}

} // namespace

QString IbanConSpazi(const QString& iban)
{
    QString plain = iban;
    plain.remove(QLatin1Char(' '));
    QString out = plain;
    // Each blank shifts what follows, so group i ends at 4 * i plus the i - 1 blanks already in:
    // 4, 9, 14. The count comes from plain because out grows; 27 characters give 6 blanks, the
    // last at 29.
    for (int i = 1; i <= plain.size() / 4; ++i)
        out.insert(5 * i - 1, QLatin1Char(' '));
    return out;
}

QString CifreImporto(Amount amount)
{
    QString text = FormatAmount(amount);
    text.remove(ThousandSeparator).remove(DecimalSeparator);
    // This pads but does not cut: "050" becomes "000000050", while a text already longer than nine
    // stays whole.
    return text.rightJustified(9, QLatin1Char('0'));
}

QString LineaOcr(const DatiFreccia& d)
{
    QString iban = d.iban;
    iban.remove(QLatin1Char(' '));
    return L(">") + CifreImporto(d.importo) + L("<") + d.cinImporto + L(">") + d.codSia + d.codFattura + L("<") + d.cinIntermedio +
           L("+") + iban + L(">") + d.codEsenzione + L("<") + d.codDivisa + L("+") + d.cinComplessivo + L("<");
}

FontOcr InstallaFontOCR(const QString& programFolder, const QStringList& installed)
{
    const QString system = SystemOcrFamily(installed);
    if (!system.isEmpty()) {
        if (system.compare(L(kFamigliaOcr), Qt::CaseInsensitive) != 0)
            QFont::insertSubstitution(L(kFamigliaOcr), system);
        return FontOcr::Presente;
    }
    // the file under "Immagini", whatever the case of its folder
    const QDir dir(programFolder);
    QString path;
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (sub.compare(L("Immagini"), Qt::CaseInsensitive) == 0 && QFile::exists(dir.filePath(sub + L("/") + L(kFileFontOcr))))
            path = dir.filePath(sub + L("/") + L(kFileFontOcr));
    // With an empty programFolder QDir looks in the current directory, so a file found there must
    // not count.
    if (path.isEmpty() || programFolder.isEmpty())
        return FontOcr::Mancante;
    // Qt gives -1 when it cannot load the file; that ends as Mancante, like a font without
    // families.
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return FontOcr::Mancante;
    if (families.first().compare(L(kFamigliaOcr), Qt::CaseInsensitive) != 0)
        QFont::insertSubstitution(L(kFamigliaOcr), families.first());
    return FontOcr::Caricato;
}

FontOcr InstallaFontOCR(const QString& programFolder) { return InstallaFontOCR(programFolder, QFontDatabase::families()); }

void ImpostaPassoOcr(report::ReportDefinition& slip)
{
    report::Component* line = slip.component(L("LineaOCR"));
    if (!line)
        return;
    report::FontSpec probe = line->font;
    probe.size = 12;
    // The mean of a hundred zeros keeps rounding small. Width grows with size, so a pitch of 2.4
    // at size 12 gives 12 * 2.54 / 2.4 = 12.7; a zero width leaves the layout's size alone.
    const double pitch = report::FontMeasure(probe).width(QString(100, QLatin1Char('0'))) / 100;
    if (pitch > 0)
        line->font.size = 12 * 2.54 / pitch;
}

// Indexes go on from the base's into m_extra: with 20 base fields, 21 is m_extra[1]. The index
// must be below fieldCount().
QString PipelineEstesa::fieldName(int i) const
{
    const int own = m_base.fieldCount();
    return i < own ? m_base.fieldName(i) : m_extra[size_t(i - own)].name;
}

report::ValueType PipelineEstesa::fieldType(int i) const
{
    const int own = m_base.fieldCount();
    return i < own ? m_base.fieldType(i) : m_extra[size_t(i - own)].type;
}

int PipelineEstesa::fieldIndex(const QString& name) const
{
    const int own = m_base.fieldIndex(name);
    // On a duplicate name the base's field wins, so an added one cannot hide it.
    if (own >= 0)
        return own;
    for (size_t n = 0; n < m_extra.size(); ++n)
        if (m_extra[n].name.compare(name, Qt::CaseInsensitive) == 0)
            return m_base.fieldCount() + int(n);
    return -1;
}

report::Value PipelineEstesa::value(int field) const
{
    const int own = m_base.fieldCount();
    return field < own ? m_base.value(field) : m_extra[size_t(field - own)].value();
}

std::vector<PipelineEstesa::Campo> CampiFreccia(const report::DataPipeline& slip)
{
    // The returned fields keep this pointer, so the pipeline must outlive them.
    const report::DataPipeline* p = &slip;
    const auto text = [p](const char* field) {
        const int i = p->fieldIndex(L(field));
        // A column the pipeline lacks counts as empty text.
        return i < 0 ? QString() : p->value(i).toText().trimmed();
    };
    const auto dati = [p, text] {
        DatiFreccia d;
        const int i = p->fieldIndex(L("IMPFATT"));
        d.importo = i < 0 ? Amount() : p->value(i).toAmount();
        d.cinImporto = text("CINIMP");
        d.codSia = text("CODSIA");
        d.codFattura = text("CODFATT");
        d.cinIntermedio = text("CININT");
        d.iban = text("CODIBAN");
        d.codEsenzione = text("CODESENZ");
        d.codDivisa = text("CODDIVISA");
        d.cinComplessivo = text("CINCOMPL");
        return d;
    };
    using report::Value;
    using report::ValueType;
    return {
        {L("IBANSPAZI"), ValueType::Text, [text] { return Value(IbanConSpazi(text("CODIBAN"))); }},
        {L("IBAN"), ValueType::Text, [text] { return Value(text("CODIBAN").remove(QLatin1Char(' '))); }},
        {L("CIFREIMPORTO"), ValueType::Text, [dati] { return Value(CifreImporto(dati().importo)); }},
        {L("LINEAOCR"), ValueType::Text, [dati] { return Value(LineaOcr(dati())); }},
        {L("BARCODE"), ValueType::Text, [dati, text] { return Value(LineaOcr(dati()) + text("DEBCODBAR")); }},
    };
}

} // namespace corvan::invoices
