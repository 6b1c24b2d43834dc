#pragma once
// The bank payment slip (modello Freccia) of a sale invoice: the IBAN as the slip shows it, the
// amount's nine digits and the OCR line that the slip prints in OCR-B and, with the debtor's code,
// in its PDF417 barcode. The codes and check characters come from the print view; only their
// composition is done here. Also the OCR-B font the slip layout names, made known to the program.

#include "values/Amount.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportModel.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace corvan::invoices {

// A blank after every complete group of four characters (so a length that is a multiple of four
// ends with a blank): "IT60X0542811101000000123456" -> "IT60 X054 2811 1010 0000 0123 456".
QString IbanConSpazi(const QString& iban);
// The amount in cents, left-padded with zeros to nine digits: 1.234,56 -> "000123456".
QString CifreImporto(Amount amount);

struct DatiFreccia {
    Amount importo;
    QString cinImporto, codSia, codFattura, cinIntermedio, iban, codEsenzione, codDivisa, cinComplessivo;
};
// ">" digits "<" CINIMP ">" CODSIA CODFATT "<" CININT "+" IBAN ">" CODESENZ "<" CODDIVISA "+" CINCOMPL "<"
// (the IBAN without blanks).
QString LineaOcr(const DatiFreccia& d);

// The family the slip layouts name for the OCR line.
inline constexpr const char* kFamigliaOcr = "OCR-B-10 BT";
// The font file the program folder may carry, under "Immagini".
inline constexpr const char* kFileFontOcr = "Font - TrueType - OCR-B 10 Pitch BT.ttf";

enum class FontOcr { Presente, Caricato, Mancante };
// Makes "OCR-B-10 BT" print with an OCR-B the system has (Debian's fonts-ocr-b), else with the
// program folder's file loaded for this process; nothing is copied anywhere. `installed` are the
// families known (the system's by default).
FontOcr InstallaFontOCR(const QString& programFolder, const QStringList& installed);
FontOcr InstallaFontOCR(const QString& programFolder);

// The OCR line is read at ten characters to the inch: the slip layout's OCR component (named
// "LineaOCR") gets the size at which the font that stands in for "OCR-B-10 BT" has that pitch.
void ImpostaPassoOcr(report::ReportDefinition& slip);

// A pipeline that shows a data set's pipeline with fields of its own added, computed from the row
// the cursor stands on.
class PipelineEstesa : public report::DataPipeline {
public:
    struct Campo {
        QString name;
        report::ValueType type;
        std::function<report::Value()> value;
    };
    PipelineEstesa(report::DataPipeline& base, std::vector<Campo> extra) : m_base(base), m_extra(std::move(extra)) {}

    QString name() const override { return m_base.name(); }
    int fieldCount() const override { return m_base.fieldCount() + int(m_extra.size()); }
    QString fieldName(int i) const override;
    report::ValueType fieldType(int i) const override;
    int fieldIndex(const QString& name) const override;
    int rowCount() const override { return m_base.rowCount(); }
    bool first() override { return m_base.first(); }
    bool next() override { return m_base.next(); }
    bool seek(int row) override { return m_base.seek(row); }
    int position() const override { return m_base.position(); }
    report::Value value(int field) const override;
    void refresh() override { m_base.refresh(); }

private:
    report::DataPipeline& m_base;
    std::vector<Campo> m_extra;
};

// The slip fields over a pipeline of vwPRNCIFatFreccia: IBANSPAZI (the IBAN as shown), IBAN (without
// blanks), CIFREIMPORTO, LINEAOCR and BARCODE (the OCR line followed by DEBCODBAR).
std::vector<PipelineEstesa::Campo> CampiFreccia(const report::DataPipeline& slip);

} // namespace corvan::invoices
