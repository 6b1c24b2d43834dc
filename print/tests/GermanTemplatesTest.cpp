// The German templates (folder "Report__1") beside the Italian ones (folder "Report"): every
// template has its twin, the twin reads the same data as its original, and its captions are German
// and fit their boxes.

#include "corvan_paths.h"
#include "platform/report/Expression.h"
#include "platform/report/Fonts.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace corvan::report;

namespace {

const QString kItalian = CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report");
const QString kGerman = CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report__1");

QStringList templates(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.rtm")}, QDir::Files, QDir::Name);
}

// Every component of a template, those of its sub-reports included.
void forEachComponent(ReportDefinition& d, const std::function<void(Component&)>& f)
{
    for (Band* b : d.allBands())
        for (Component& c : b->components) {
            f(c);
            if (c.sub) forEachComponent(*c.sub, f);
        }
}

// The texts an expression compares with ('S', 'E') are data and stay as they are; the texts it shows
// are captions and get translated.
QStringList comparedTexts(const QString& expr)
{
    // pieces alternate: what lies between quoted texts, a quoted text (quotes doubled inside), ...
    QStringList pieces{QString()};
    for (qsizetype i = 0; i < expr.size(); ++i) {
        const QChar q = expr.at(i);
        if (q != QLatin1Char('\'') && q != QLatin1Char('"')) { pieces.last() += q; continue; }
        QString text;
        for (++i; i < expr.size(); ++i) {
            if (expr.at(i) == q && i + 1 < expr.size() && expr.at(i + 1) == q) { text += q; ++i; continue; }
            if (expr.at(i) == q) break;
            text += expr.at(i);
        }
        pieces << text << QString();
    }
    static const QRegularExpression opBefore(QStringLiteral("[=<>]\\s*$")), opAfter(QStringLiteral("^\\s*(=|<|>|!=)"));
    QStringList out;
    for (qsizetype i = 1; i + 1 < pieces.size(); i += 2)
        if (opBefore.match(pieces[i - 1]).hasMatch() || opAfter.match(pieces[i + 1]).hasMatch())
            out << QLatin1Char('\'') + pieces[i] + QLatin1Char('\'');
    return out;
}

// What an expression reads: its names and the texts it compares with.
QString dataOf(const QString& expr)
{
    if (expr.isEmpty()) return {};
    QString error;
    const auto compiled = expressionEvaluator()->compile(expr, &error);
    if (!compiled) return QStringLiteral("<invalid: %1>").arg(error);
    QStringList names = compiled->names();
    for (QString& n : names) n = n.toUpper();
    names.removeDuplicates();
    names.sort();
    QStringList compared = comparedTexts(expr);
    compared.sort();
    return names.join(QLatin1Char(',')) + (compared.isEmpty() ? QString() : QLatin1Char(' ') + compared.join(QLatin1Char(',')));
}

void describe(const ReportDefinition& d, QStringList& out, const QString& indent);

void describe(const Band& b, QStringList& out, const QString& indent)
{
    out << indent + QStringLiteral("band %1 %2 visible=%3%4").arg(bandKindName(b.kind), b.group, dataOf(b.visibleWhen), b.visible ? "" : " hidden");
    for (const Component& c : b.components) {
        QString line = indent + QStringLiteral("  %1 %2").arg(componentKindName(c.kind), c.name);
        auto add = [&](const char* key, const QString& v) { if (!v.isEmpty()) line += QStringLiteral(" %1=%2").arg(QLatin1String(key), v); };
        add("field", c.field.toUpper());
        add("expr", dataOf(c.expr));
        add("visible", dataOf(c.visibleWhen));
        add("format", c.format);
        add("func", c.func);
        add("reset", c.reset);
        add("pipeline", c.pipeline.toUpper());
        add("link", c.link.toUpper());
        add("file", c.file);
        if (!c.visible) line += QStringLiteral(" hidden");
        if (c.kind == ComponentKind::CheckBox) add("values", c.trueValue + QLatin1Char('/') + c.falseValue);
        if (c.kind == ComponentKind::Barcode) add("symbology", c.symbology);
        if (c.kind == ComponentKind::Chart)
            add("chart", QStringList{c.chartKind, c.xField, c.yField, c.labelField, c.seriesField}.join(QLatin1Char(',')).toUpper());
        out << line;
        if (c.sub) describe(*c.sub, out, indent + QStringLiteral("    "));
    }
}

// The data side of a template: pipelines, groups, variables, and per band the components with the
// names the program sets them by and what they read. Captions and measures are left out.
void describe(const ReportDefinition& d, QStringList& out, const QString& indent)
{
    out << indent + QStringLiteral("pipeline %1%2").arg(d.pipeline.toUpper(), d.isChart ? " chart" : "");
    for (const Variable& v : d.variables)
        out << indent + QStringLiteral("variable %1 %2 %3 %4").arg(v.name, dataOf(v.expr), v.func, v.reset);
    auto band = [&](const std::optional<Band>& b) { if (b) describe(*b, out, indent); };
    band(d.titleBand);
    band(d.pageHeader);
    for (const Group& g : d.groups) {
        out << indent + QStringLiteral("group %1 break=%2").arg(g.name, dataOf(g.breakOn));
        describe(g.header, out, indent);
        describe(g.footer, out, indent);
    }
    band(d.detail);
    band(d.summary);
    band(d.pageFooter);
}

std::string dataSide(const ReportDefinition& d)
{
    QStringList out;
    describe(d, out, {});
    return out.join(QLatin1Char('\n')).toStdString();
}

// The texts a template shows as they are written: captions, page numbers, its title.
QStringList captions(ReportDefinition& d)
{
    QStringList out{d.title};
    forEachComponent(d, [&](const Component& c) {
        if (c.kind == ComponentKind::Label || c.kind == ComponentKind::PageNumber || c.kind == ComponentKind::Memo)
            if (!c.text.trimmed().isEmpty()) out << c.text;
    });
    return out;
}

// Captions that read the same in both languages.
const QSet<QString> kSameInGerman = {QStringLiteral("Art."), QStringLiteral("UEB"), QStringLiteral("Fax :"), QStringLiteral("Fax"), QStringLiteral("E-mail"), QStringLiteral("Prov. "), QStringLiteral("IBAN :"),
                                     QStringLiteral("Filiale :"), QStringLiteral("Ostrevan S.p.A."), QStringLiteral("-"),
                                     QStringLiteral("Ostrevan Dozirozodod S.p.A.")};

TEST(GermanTemplates, EveryTemplateHasAGermanTwinThatReadsTheSameData)
{
    const QStringList italian = templates(kItalian);
    ASSERT_GT(italian.size(), 30) << kItalian.toStdString();
    for (const QString& name : italian) {
        SCOPED_TRACE(name.toStdString());
        const QString twinPath = QDir(kGerman).filePath(name);
        ASSERT_TRUE(QFileInfo::exists(twinPath)) << "no German twin: German prints come out in Italian";
        const TemplateResult original = loadTemplate(QDir(kItalian).filePath(name));
        const TemplateResult twin = loadTemplate(twinPath);
        ASSERT_TRUE(original) << original.error.toStdString();
        ASSERT_TRUE(twin) << twin.error.toStdString();
        EXPECT_EQ(dataSide(*twin.report), dataSide(*original.report));

        QStringList shared;
        const QStringList italianCaptions = captions(*original.report);
        for (const QString& c : captions(*twin.report))
            // codes and signs ("101", "(a)", "%") have nothing to translate
            if (italianCaptions.contains(c) && !kSameInGerman.contains(c) && c.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))))
                shared << c;
        EXPECT_TRUE(shared.isEmpty()) << "still Italian: " << shared.join(QStringLiteral(" | ")).toStdString();
    }
    // a twin whose name matches no original is never printed
    for (const QString& name : templates(kGerman))
        EXPECT_TRUE(italian.contains(name)) << name.toStdString() << " has no Italian original";
}

// The comparison must tell a twin that translated a flag from one that translated a caption.
TEST(GermanTemplates, TheDataOfAnExpressionIsItsNamesAndTheTextsItComparesWith)
{
    const struct {
        const char* expr;
        const char* data;
    } cases[] = {
        {"if(APP='S', 'SPESA', 'ENTRATE')", "APP 'S'"},
        {"if(APP='A', 'AUSGABE', 'EINNAHMEN')", "APP 'A'"},
        {"if(APP = 'E', LATOE, if(LATOE = 'EINNAHMEN', 'AUSGABEN', 'SPESA'))", "APP,LATOE 'E','EINNAHMEN'"},
        {"'Stampato il ' & format(PrintDate, 'dd/mm/yyyy')", "PRINTDATE"},
        {"'E' <> FLAG and 'it''s' = NOTE", "FLAG,NOTE 'E','it's'"},
        {"\"x\" & DES", "DES"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dataOf(QString::fromUtf8(c.expr)).toStdString(), c.data) << c.expr;
}

// Every field, parameter and sub-report pipeline a template reads, each with one empty row.
struct EmptyData {
    std::vector<std::unique_ptr<MemoryPipeline>> pipelines;
    explicit EmptyData(ReportDefinition& d, ReportRunner& runner)
    {
        QSet<QString> names, pipes{d.pipeline};
        QSet<QString> known = {QStringLiteral("PAGE"), QStringLiteral("PRINTDATE"), QStringLiteral("PRINTTIME"),
                               QStringLiteral("PRINTDATETIME"), QStringLiteral("RECNO")};
        for (const Variable& v : d.variables) known << v.name.toUpper();
        auto read = [&](const QString& expr) {
            if (expr.isEmpty()) return;
            QString error;
            if (auto e = expressionEvaluator()->compile(expr, &error))
                for (const QString& n : e->names()) names << n.toUpper();
        };
        std::function<void(ReportDefinition&)> walk = [&](ReportDefinition& r) {
            for (const Variable& v : r.variables) read(v.expr);
            for (const Group& g : r.groups) read(g.breakOn);
            for (Band* b : r.allBands()) read(b->visibleWhen);
        };
        walk(d);
        forEachComponent(d, [&](Component& c) {
            read(c.expr);
            read(c.visibleWhen);
            if (!c.field.isEmpty()) names << c.field.toUpper();
            if (c.sub) { pipes << c.sub->pipeline << c.pipeline; walk(*c.sub); }
            // a sub-report's link names fields of both sides
            for (const QString& pair : c.link.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                for (const QString& f : pair.split(QLatin1Char('=')))
                    names << f.trimmed().toUpper();
        });
        names -= known;
        // "pipe.FIELD" reads the current row of another bound pipeline
        for (const QString& n : QSet<QString>(names)) {
            const qsizetype dot = n.indexOf(QLatin1Char('.'));
            if (dot <= 0) continue;
            names.remove(n);
            pipes << n.left(dot);
            names << n.mid(dot + 1);
        }
        pipes.remove(QString());
        for (const QString& p : pipes) {
            std::vector<MemoryPipeline::Field> fields;
            for (const QString& n : names) fields.push_back({n, ValueType::Text});
            auto pipe = std::make_unique<MemoryPipeline>(p, fields);
            pipe->addRow(std::vector<Value>(fields.size(), Value(QString())));
            runner.setPipeline(p, pipe.get());
            pipelines.push_back(std::move(pipe));
        }
    }
};

TEST(GermanTemplates, GermanCaptionsFitTheirBoxes)
{
    for (const QString& name : templates(kGerman)) {
        SCOPED_TRACE(name.toStdString());
        TemplateResult t = loadTemplate(QDir(kGerman).filePath(name));
        ASSERT_TRUE(t) << t.error.toStdString();
        // every caption as written, hidden ones too: whether it shows depends on the data
        forEachComponent(*t.report, [&](const Component& c) {
            if (c.kind != ComponentKind::Label && c.kind != ComponentKind::PageNumber) return;
            // a wrapped caption takes its lines: the laid-out pages below tell whether they fit
            if (c.wordWrap) return;
            QString text = c.text;
            text.replace(QStringLiteral("{pages}"), QStringLiteral("99")).replace(QStringLiteral("{page}"), QStringLiteral("99"));
            const double width = FontMeasure(c.font).width(text) * 1.02;
            EXPECT_LE(width, c.rect.width() - 0.4) << "line " << c.line << ": \"" << c.text.toStdString() << "\" needs " << width << " mm";
        });
        // and what the laid-out pages show, texts of expressions included
        ReportRunner runner(t.report);
        EmptyData data(*t.report, runner);
        const RunResult r = runner.run();
        ASSERT_TRUE(r) << r.error.toStdString();
        for (const Page& p : r.document->pages)
            for (const DrawItem& it : p.items) {
                if (it.kind != DrawItem::Text) continue;
                EXPECT_TRUE(it.fontScale == 1 && !it.text.endsWith(QChar(0x2026))) << "shrunk or cut: \"" << it.text.toStdString() << "\"";
            }
    }
}

} // namespace
