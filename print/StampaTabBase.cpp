/*
 * Lays out a table as a list document and a cover document, and prints them. PreparaStampaTabBase
 * fills named components of two report templates, runs the list over the caller's rows through a
 * sorted view, then runs the cover. Its result carries the documents, an error text or an empty
 * flag to StampaTabBase, which prints only when there is a list with rows.
 */
#include "print/StampaTabBase.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"
#include <QCoreApplication>
#include <QPrinter>
#include <algorithm>

namespace corvan::print {

namespace {

// The rows of a pipeline in the order of one field, without copying them.
class SortedPipeline : public report::DataPipeline {
public:
    // The source is held by reference: it must outlive this object and keep its rows unchanged, as
    // the stored positions point into it.
    SortedPipeline(report::DataPipeline& src, int field) : m_src(src)
    {
        std::vector<std::pair<report::Value, int>> keys;
        for (bool ok = src.first(); ok; ok = src.next()) keys.emplace_back(src.value(field), src.position());
        // Stable, so rows with equal keys keep the source's order. Keys C, A, B at positions 0, 1,
        // 2 give m_rows = 1, 2, 0.
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return report::Value::compare(a.first, b.first) < 0; });
        for (const auto& k : keys) m_rows.push_back(k.second);
    }
    QString name() const override { return m_src.name(); }
    int fieldCount() const override { return m_src.fieldCount(); }
    QString fieldName(int i) const override { return m_src.fieldName(i); }
    report::ValueType fieldType(int i) const override { return m_src.fieldType(i); }
    int fieldIndex(const QString& n) const override { return m_src.fieldIndex(n); }
    int rowCount() const override { return int(m_rows.size()); }
    bool first() override { return seek(0); }
    bool next() override { return seek(m_pos + 1); }
    // Turns a row of the sorted order into the source's position: with m_rows = 1, 2, 0, row 0
    // seeks source row 1. The range test comes before the lookup, so next() after the last row
    // returns false without touching the source.
    bool seek(int row) override
    {
        m_pos = row;
        return row >= 0 && row < int(m_rows.size()) && m_src.seek(m_rows[size_t(row)]);
    }
    // The position in the sorted order, not the source's, so that seek(position()) comes back to
    // the same row.
    int position() const override { return m_pos; }
    // Reads the source's current row, so a successful first, next or seek must come before it, and
    // nobody else may move the source meanwhile.
    report::Value value(int f) const override { return m_src.value(f); }

private:
    report::DataPipeline& m_src;
    std::vector<int> m_rows;
    int m_pos = 0;
};

} // namespace

// Splits at the section sign. QStringList::value gives an empty string for a missing part, so
// "T§CODQUERY§Codice§" yields a column with empty trueValue and falseValue, and a short descriptor
// is not refused.
std::vector<TabBaseColumn> ParseDescrittori(const QStringList& descriptors)
{
    std::vector<TabBaseColumn> out;
    for (const QString& d : descriptors) {
        const QStringList p = d.split(QChar(0x00A7));
        out.push_back({p.value(0), p.value(1), p.value(2), p.value(3), p.value(4)});
    }
    return out;
}

// Callers must look at `error` first: a failure of the cover comes after `list` is set, so both
// can be filled together.
StampaTabBaseResult PreparaStampaTabBase(const OptionSource& o, const QString& title, const QStringList& descriptors,
                                         report::DataPipeline& data, OrdineTabBase order)
{
    StampaTabBaseResult res;
    const auto cols = ParseDescrittori(descriptors);
    if (cols.size() < 2) { res.error = QCoreApplication::translate("corvan::print::StampaTabBase", "Stampa tabella: servono almeno le colonne codice e descrizione"); return res; }
    const QString listPath = FindProgramFile(QStringLiteral("Report/RPTTabelleBase.rtm"));
    const QString coverPath = FindProgramFile(QStringLiteral("Report/RPTCopTabelleBase.rtm"));
    // An empty search result falls back to the expected path, which leaves it to loadTemplate to
    // report a missing file.
    auto list = report::loadTemplate(listPath.isEmpty() ? programFolder() + QStringLiteral("/Report/RPTTabelleBase.rtm") : listPath);
    if (!list) { res.error = list.error; return res; }
    // A reference into the loaded report: the changes below reach the layout because the runner
    // gets this same report.
    auto& def = *list.report;
    // Components are found by name, and one that the template lacks is skipped without an error.
    auto set = [&](const char* name) -> report::Component* { return def.component(QString::fromLatin1(name)); };
    if (auto* c = set("ppDBTextCod")) c->field = cols[0].field;
    if (auto* c = set("ppLabelCod")) c->text = cols[0].caption;
    if (auto* c = set("ppDBTextDes")) c->field = cols[1].field;
    if (auto* c = set("ppLabelDes")) c->text = cols[1].caption;
    if (auto* c = set("ppDBCalc3")) c->field = cols[0].field;
    if (auto* c = set("ppLabelTitolo")) c->text = title;
    if (auto* c = set("LabelComune")) c->text = GetIntestazioneEnteLingue(o, false, nullptr).value(0);
    if (auto* c = set("ppImgStemma")) CaricaStemma(o, *c);
    // The check-box parts are only switched on here; with two columns they keep the visibility the
    // template gives them. Columns after the third are ignored.
    if (cols.size() > 2) {
        for (const char* n : {"ppShape3", "ppShape4", "ppLabelCheckBox", "myDBCheckBox"})
            if (auto* c = set(n)) c->visible = true;
        if (auto* c = set("myDBCheckBox")) { c->field = cols[2].field; c->trueValue = cols[2].trueValue; c->falseValue = cols[2].falseValue; }
        if (auto* c = set("ppLabelCheckBox")) c->text = cols[2].caption;
    }
    // Checked before sorting, because a negative index is no field to read keys from; the message
    // names the field the chosen order needs.
    const int key = data.fieldIndex(order == OrdineTabBase::Codice ? cols[0].field : cols[1].field);
    if (key < 0) {
        res.error = QStringLiteral("Template \"RPTTabelleBase.rtm\": the field \"%1\" is not in the data set \"%2\"")
                        .arg(order == OrdineTabBase::Codice ? cols[0].field : cols[1].field, data.name());
        return res;
    }
    // Must stay alive until run() returns, since the runner works through its address.
    SortedPipeline sorted(data, key);
    report::ReportRunner runner(list.report);
    runner.setPipeline(def.pipeline, &sorted);
    auto r = runner.run();
    if (!r) { res.error = r.error; return res; }
    // An empty list doesn't stop here: the cover is still laid out, and StampaTabBase is what
    // declines to print.
    res.empty = r.empty;
    res.list = r.document;

    auto cover = report::loadTemplate(coverPath.isEmpty() ? programFolder() + QStringLiteral("/Report/RPTCopTabelleBase.rtm") : coverPath);
    if (!cover) { res.error = cover.error; return res; }
    auto& cd = *cover.report;
    if (auto* c = cd.component(QStringLiteral("ppLFirstPageTitolo"))) c->text = title;
    if (auto* c = cd.component(QStringLiteral("LabelFirstPageComune"))) c->text = GetIntestazioneEnteLingue(o, false, nullptr).value(0);
    if (auto* c = cd.component(QStringLiteral("ppImgStemma"))) CaricaStemma(o, *c);
    if (auto* c = cd.component(QStringLiteral("ppMemoOrd")))
        c->text = order == OrdineTabBase::Codice ? QStringLiteral("Codice") : QStringLiteral("Descrizione");
    // The cover shows only fixed texts and the crest, so it runs on a pipeline built from an empty
    // list instead of the table's data.
    report::MemoryPipeline none(cd.pipeline, {});
    report::ReportRunner cr(cover.report);
    cr.setPipeline(&none);
    auto c = cr.run();
    if (!c) { res.error = c.error; return res; }
    res.cover = c.document;
    return res;
}

report::PrintOutcome StampaTabBase(const StampaTabBaseResult& r, QWidget* parent, bool withCover, QString* error)
{
    if (!r.list || r.empty) return report::PrintOutcome::Cancelled;
    // Starts as Printed, so a cover that is not wanted or is skipped can't turn the result into a
    // failure.
    report::PrintOutcome coverOutcome = report::PrintOutcome::Printed;
    // The callback receives the printer, and only there can the output file name be tested. It
    // writes coverOutcome by reference, which is read once the list's call has returned.
    auto outcome = report::printDocument(*r.list, parent, true, error, nullptr, [&](QPrinter& printer) {
        // the cover goes first to the same printer, never into a file the user chose
        if (withCover && r.cover && printer.outputFileName().isEmpty())
            coverOutcome = report::printDocument(*r.cover, parent, false, error, &printer);
    });
    // A failed cover overrides a printed list. A cancelled cover doesn't, and a list that was
    // cancelled or failed keeps its own outcome.
    if (outcome == report::PrintOutcome::Printed && coverOutcome == report::PrintOutcome::Failed) return report::PrintOutcome::Failed;
    return outcome;
}

} // namespace corvan::print
