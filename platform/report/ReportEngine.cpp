#include "platform/report/ReportEngine.h"

#include "platform/report/Barcode.h"
#include "platform/report/Expression.h"
#include "platform/report/Fonts.h"
#include "values/Formats.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>

namespace corvan::report {

namespace {

struct Refusal { QString message; };

struct BoundReport;

// A field read by a component or an expression: from the row buffer of the run that reads its
// pipeline, or straight from a pipeline no run iterates (a one-row summary).
struct FieldRef {
    BoundReport* owner = nullptr;
    DataPipeline* direct = nullptr;
    int index = -1;
    bool valid() const { return index >= 0; }
};

struct VarState {
    QString name, func;
    std::unique_ptr<CompiledExpression> expr;
    FieldRef field;
    int resetGroup = -1;  // -1 report
    bool resetPage = false;
    Value acc, zero;
    std::int64_t count = 0;
    void reset() { acc = zero; count = 0; }
    void add(const Value& v)
    {
        if (func == QLatin1String("count")) { ++count; return; }
        if (v.isNull()) return;
        if (func == QLatin1String("sum") || func == QLatin1String("avg")) { acc = acc + v; ++count; }
        else if (func == QLatin1String("min")) { if (count++ == 0 || Value::compare(v, acc) < 0) acc = v; }
        else if (func == QLatin1String("max")) { if (count++ == 0 || Value::compare(v, acc) > 0) acc = v; }
    }
    Value value() const
    {
        if (func == QLatin1String("count")) return Value(count);
        if (func == QLatin1String("avg")) {
            if (count == 0) return {};
            if (acc.type() == ValueType::Amount) return Value(corvan::Amount::fromCents(std::llround(double(acc.toAmount().cents()) / double(count))));
            return Value(acc.toDouble() / double(count));
        }
        return acc;
    }
};

struct ChartCollector {
    const Component* c = nullptr;
    int resetGroup = -1;
    FieldRef x, y, label, series;
    std::unique_ptr<CompiledExpression> title; // read at each row: the chart names its group
    ChartData data;
    void reset() { data.series.clear(); }
};

// The same type holding the same content: it shows as the same text in every format.
bool SameValue(const Value& a, const Value& b)
{
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case ValueType::Null: return true;
    case ValueType::Text: return a.toText() == b.toText();
    case ValueType::Integer: case ValueType::Bool: return a.toInt() == b.toInt();
    case ValueType::Amount: return a.toAmount() == b.toAmount();
    case ValueType::Date: return a.toDate() == b.toDate();
    case ValueType::Number: return a.toDouble() == b.toDouble();
    }
    return false;
}

struct BoundComponent {
    const Component* c = nullptr;
    QString shownName;
    std::unique_ptr<CompiledExpression> visible, expr;
    FieldRef field;
    int var = -1, chart = -1, font = 0;
    std::shared_ptr<const QImage> image;
    BoundReport* sub = nullptr;
    std::vector<std::pair<int, FieldRef>> link; // detail field index, master field
    // the last value shown and its text: a list shows the same value on row after row
    Value shownValue;
    QString shownText;
    bool shown = false;
    bool amountFormat = false; // its format shows cents
    const QString& textOf(const Value& v)
    {
        if (!shown || !SameValue(v, shownValue)) {
            shownText = formatValue(v, c->format);
            shownValue = v;
            shown = true;
        }
        return shownText;
    }
};

struct BoundBand {
    const Band* band = nullptr;
    BandRole role = BandRole::Detail;
    std::unique_ptr<CompiledExpression> visible;
    std::vector<BoundComponent> comps;
    bool hasSub = false;
};

struct BoundGroup {
    const Group* g = nullptr;
    FieldRef field;
    std::unique_ptr<CompiledExpression> expr;
    BoundBand header, footer;
};

// What a name of an expression reads, found once for the run that evaluates it: the binding of a
// report does not change while it prints.
struct NameSlot {
    enum Kind { Special, Variable, Field, DirectField, Missing, Parameter } kind = Parameter;
    BoundReport* owner = nullptr;
    DataPipeline* direct = nullptr;
    int index = -1;
    QString up;
};

struct BoundReport {
    ReportDefinition* def = nullptr;
    DataPipeline* pipe = nullptr;
    BoundReport* parent = nullptr;
    std::optional<BoundBand> title, pageHeader, detail, summary, pageFooter;
    std::vector<BoundGroup> groups;
    std::vector<VarState> vars;
    QHash<QString, int> varIndex;
    std::vector<ChartCollector> charts;
    std::vector<int> used;
    std::vector<Value> cur, prev;
    bool usePrev = false;
    std::vector<char> groupOpen;
    std::int64_t recNo = 0;
    bool indexed = false;
    QHash<QString, std::vector<int>> index;
    std::vector<int> linkFields;
    QHash<QString, NameSlot> names; // the names its expressions read, each as found

    const std::vector<Value>& row() const { return usePrev ? prev : cur; }
    void read()
    {
        for (int i : used) cur[size_t(i)] = pipe->value(i);
    }
    void markUsed(int i)
    {
        if (std::find(used.begin(), used.end(), i) == used.end()) used.push_back(i);
    }
};

class Engine;

class Context : public ExpressionContext {
public:
    Context(const Engine* e, BoundReport* r) : m_engine(e), m_run(r) {}
    Value lookup(const QString& name) const override;
private:
    const Engine* m_engine;
    BoundReport* m_run;
};

class Engine {
public:
    Engine(ReportDefinition& def, const QHash<QString, DataPipeline*>& pipes, const QHash<QString, Value>& params, QString imageFolder,
           const QHash<QString, ReportRunner::FirstPageNumber>& firstPages = {})
        : m_def(def), m_pipes(pipes), m_params(params), m_imageFolder(std::move(imageFolder)), m_firstPages(firstPages) {}

    void bind();
    std::shared_ptr<Document> layout(bool* empty);

    Value lookup(BoundReport* run, const QString& name) const;
    NameSlot resolveName(BoundReport* run, const QString& name) const;

private:
    friend class Context;
    // binding
    [[noreturn]] void refuse(const QString& band, const QString& comp, const QString& what) const
    {
        QString m = QStringLiteral("Template \"%1\"").arg(m_def.templateName.isEmpty() ? m_def.title : m_def.templateName);
        if (!band.isEmpty()) m += QStringLiteral(", band \"%1\"").arg(band);
        if (!comp.isEmpty()) m += QStringLiteral(", component \"%1\"").arg(comp);
        throw Refusal{m + QStringLiteral(": ") + what};
    }
    BoundReport* bindReport(ReportDefinition& def, BoundReport* parent, const QString& where);
    void bindBand(BoundReport& r, const Band& b, BoundBand& out, BandRole role);
    FieldRef resolveField(BoundReport& r, const QString& name, const QString& band, const QString& comp);
    std::unique_ptr<CompiledExpression> compile(BoundReport& r, const QString& text, const QString& band, const QString& comp);
    bool knownName(BoundReport& r, const QString& name);
    int fontIndex(const FontSpec& f);

    // layout
    void runReport(BoundReport& r, const std::vector<int>* rows, double xOffset);
    void emitBand(BoundReport& r, BoundBand& b, double xOffset, bool allowBreak = true);
    void newPage();
    void finishPage();
    void emitPageHeader();
    bool atPageTop() const { return m_y <= m_pageStartY + 0.01; }
    Value valueOf(BoundReport& r, BoundComponent& bc);
    Value fieldValue(BoundReport& r, const FieldRef& f) const;
    void accumulate(BoundReport& r);
    void resetScope(BoundReport& r, int group);
    void addText(std::vector<DrawItem>& out, BoundComponent& bc, const QString& text, const QRectF& rect, double* grow);
    std::shared_ptr<const QImage> imageFor(BoundReport& r, BoundComponent& bc);
    const std::vector<int>& linkedRows(BoundReport& sub, BoundComponent& bc, BoundReport& master);

    ReportDefinition& m_def;
    const QHash<QString, DataPipeline*>& m_pipes;
    const QHash<QString, Value>& m_params;
    QString m_imageFolder;
    const QHash<QString, ReportRunner::FirstPageNumber> m_firstPages;
    std::vector<std::unique_ptr<BoundReport>> m_runs;
    BoundReport* m_main = nullptr;
    std::vector<BoundReport*> m_active; // runs now printing, outermost first

    std::shared_ptr<Document> m_doc;
    std::vector<std::unique_ptr<FontMeasure>> m_measures;
    QHash<QString, std::shared_ptr<const QImage>> m_imageCache;
    std::map<std::pair<QString, QString>, std::shared_ptr<const BarcodeShape>> m_barcodes;
    double m_y = 0, m_pageStartY = 0, m_bodyBottom = 0;
    bool m_inPageBand = false;
    bool m_scopeResetPending = false;
    int m_bandSeq = 0;
    std::vector<std::unique_ptr<std::vector<DrawItem>>> m_bandItems; // emitBand's lists, by depth
    int m_bandDepth = 0;
    QDateTime m_printed = QDateTime::currentDateTime();
};

Value Context::lookup(const QString& name) const { return m_engine->lookup(m_run, name); }

int Engine::fontIndex(const FontSpec& f)
{
    for (size_t i = 0; i < m_doc->fonts.size(); ++i)
        if (m_doc->fonts[i] == f) return int(i);
    m_doc->fonts.push_back(f);
    m_measures.push_back(std::make_unique<FontMeasure>(f));
    return int(m_doc->fonts.size() - 1);
}

bool isSpecial(const QString& up)
{
    return up == QLatin1String("PAGE") || up == QLatin1String("PRINTDATE") || up == QLatin1String("PRINTTIME")
        || up == QLatin1String("RECNO") || up == QLatin1String("PRINTDATETIME");
}

FieldRef Engine::resolveField(BoundReport& r, const QString& name, const QString& band, const QString& comp)
{
    FieldRef f;
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        const QString pipeName = name.left(dot).toUpper();
        const QString field = name.mid(dot + 1);
        for (BoundReport* b = &r; b; b = b->parent)
            if (b->pipe->name().toUpper() == pipeName) {
                f.index = b->pipe->fieldIndex(field);
                if (f.index < 0) refuse(band, comp, QStringLiteral("the field \"%1\" is not in the data set \"%2\"").arg(field, b->pipe->name()));
                f.owner = b;
                b->markUsed(f.index);
                return f;
            }
        DataPipeline* p = m_pipes.value(pipeName);
        if (!p) refuse(band, comp, QStringLiteral("the data set \"%1\" is not bound to the report").arg(name.left(dot)));
        f.direct = p;
        f.index = p->fieldIndex(field);
        if (f.index < 0) refuse(band, comp, QStringLiteral("the field \"%1\" is not in the data set \"%2\"").arg(field, p->name()));
        return f;
    }
    for (BoundReport* b = &r; b; b = b->parent) {
        const int i = b->pipe->fieldIndex(name);
        if (i >= 0) { f.owner = b; f.index = i; b->markUsed(i); return f; }
    }
    refuse(band, comp, QStringLiteral("the field \"%1\" is not in the data set \"%2\"").arg(name, r.pipe->name()));
}

bool Engine::knownName(BoundReport& r, const QString& name)
{
    const QString up = name.toUpper();
    if (isSpecial(up) || m_params.contains(up)) return true;
    for (BoundReport* b = &r; b; b = b->parent)
        if (b->varIndex.contains(up)) return true;
    try {
        resolveField(r, name, {}, {});
        return true;
    } catch (const Refusal&) {
        return false;
    }
}

std::unique_ptr<CompiledExpression> Engine::compile(BoundReport& r, const QString& text, const QString& band, const QString& comp)
{
    QString err;
    auto e = expressionEvaluator()->compile(text, &err);
    if (!e) refuse(band, comp, QStringLiteral("the expression \"%1\" is not valid: %2").arg(text, err));
    for (const QString& n : e->names())
        if (!knownName(r, n))
            refuse(band, comp, QStringLiteral("the field \"%1\" is not in the data set \"%2\"").arg(n, r.pipe->name()));
    return e;
}

void Engine::bindBand(BoundReport& r, const Band& b, BoundBand& out, BandRole role)
{
    out.band = &b;
    out.role = role;
    const QString bn = b.displayName();
    if (!b.visibleWhen.isEmpty()) out.visible = compile(r, b.visibleWhen, bn, {});
    for (const Component& c : b.components) {
        BoundComponent bc;
        bc.c = &c;
        bc.shownName = c.name.isEmpty() ? QStringLiteral("%1 at line %2").arg(componentKindName(c.kind)).arg(c.line) : c.name;
        bc.font = fontIndex(c.font);
        bc.amountFormat = c.format.contains(QLatin1String(".00")) || c.format.contains(QLatin1String(",00")) || c.format == QLatin1String("currency")
                          || c.format == QLatin1String("amount");
        if (!c.visible) { out.comps.push_back(std::move(bc)); continue; } // hidden by the program: nothing to bind
        if (!c.visibleWhen.isEmpty()) bc.visible = compile(r, c.visibleWhen, bn, bc.shownName);
        switch (c.kind) {
        case ComponentKind::Calc: {
            VarState v;
            v.name = QStringLiteral("__calc%1").arg(r.vars.size());
            v.func = c.func;
            if (!c.field.isEmpty()) {
                v.field = resolveField(r, c.field, bn, bc.shownName);
                const ValueType t = (v.field.owner ? v.field.owner->pipe : v.field.direct)->fieldType(v.field.index);
                if (t == ValueType::Amount) v.zero = Value(corvan::Amount());
                else if (t == ValueType::Integer) v.zero = Value(0);
                else if (t == ValueType::Number) v.zero = Value(0.0);
            } else if (!c.expr.isEmpty()) {
                v.expr = compile(r, c.expr, bn, bc.shownName);
            }
            if (v.func == QLatin1String("count")) v.zero = Value(0);
            if (c.reset.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0) v.resetPage = true;
            else if (c.reset.compare(QLatin1String("report"), Qt::CaseInsensitive) != 0 && !c.reset.isEmpty()) {
                v.resetGroup = -2;
                for (size_t g = 0; g < r.def->groups.size(); ++g)
                    if (r.def->groups[g].name.compare(c.reset, Qt::CaseInsensitive) == 0) v.resetGroup = int(g);
                if (v.resetGroup == -2) refuse(bn, bc.shownName, QStringLiteral("reset names the unknown group \"%1\"").arg(c.reset));
            }
            v.reset();
            bc.var = int(r.vars.size());
            r.vars.push_back(std::move(v));
            break;
        }
        case ComponentKind::Field: case ComponentKind::Memo: case ComponentKind::Barcode: case ComponentKind::CheckBox:
            if (!c.field.isEmpty()) bc.field = resolveField(r, c.field, bn, bc.shownName);
            else if (!c.expr.isEmpty()) bc.expr = compile(r, c.expr, bn, bc.shownName);
            if (c.kind == ComponentKind::Barcode && !isKnownSymbology(c.symbology))
                refuse(bn, bc.shownName, QStringLiteral("unknown symbology \"%1\"").arg(c.symbology));
            break;
        case ComponentKind::Image:
            if (!c.field.isEmpty()) bc.field = resolveField(r, c.field, bn, bc.shownName);
            else if (!c.image.isNull()) bc.image = std::make_shared<const QImage>(c.image);
            else if (!c.file.isEmpty()) {
                const QString path = QFileInfo(c.file).isAbsolute() ? c.file : QDir(r.def->baseDir).filePath(c.file);
                QImage img(path);
                if (!img.isNull()) bc.image = std::make_shared<const QImage>(img);
            }
            break;
        case ComponentKind::Chart: {
            ChartCollector cc;
            cc.c = &c;
            cc.data.kind = c.chartKind;
            cc.data.title = c.text;
            cc.data.threeD = c.threeD;
            if (!c.xField.isEmpty() && (r.pipe->fieldIndex(c.xField) >= 0 || c.xField != QLatin1String("X")))
                cc.x = resolveField(r, c.xField, bn, bc.shownName);
            if (r.pipe->fieldIndex(c.yField) >= 0 || c.yField != QLatin1String("Y"))
                cc.y = resolveField(r, c.yField, bn, bc.shownName);
            if (r.pipe->fieldIndex(c.labelField) >= 0 || !c.labelField.contains(QLatin1String("DESLABEL")))
                cc.label = resolveField(r, c.labelField, bn, bc.shownName);
            if (!c.seriesField.isEmpty()) cc.series = resolveField(r, c.seriesField, bn, bc.shownName);
            if (!c.expr.isEmpty()) cc.title = compile(r, c.expr, bn, bc.shownName);
            if (!c.reset.isEmpty() && c.reset.compare(QLatin1String("report"), Qt::CaseInsensitive) != 0) {
                cc.resetGroup = -2;
                for (size_t g = 0; g < r.def->groups.size(); ++g)
                    if (r.def->groups[g].name.compare(c.reset, Qt::CaseInsensitive) == 0) cc.resetGroup = int(g);
                if (cc.resetGroup == -2) refuse(bn, bc.shownName, QStringLiteral("reset names the unknown group \"%1\"").arg(c.reset));
            }
            bc.chart = int(r.charts.size());
            r.charts.push_back(std::move(cc));
            break;
        }
        case ComponentKind::SubReport: {
            if (!c.sub) refuse(bn, bc.shownName, QStringLiteral("the sub-report has no layout"));
            bc.sub = bindReport(*c.sub, &r, bc.shownName);
            out.hasSub = true;
            if (!c.link.isEmpty()) {
                for (const QString& pair : c.link.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    const QStringList lr = pair.split(QLatin1Char('='));
                    if (lr.size() != 2) refuse(bn, bc.shownName, QStringLiteral("link must be DETAIL=MASTER, not \"%1\"").arg(pair));
                    const int di = bc.sub->pipe->fieldIndex(lr[0].trimmed());
                    if (di < 0) refuse(bn, bc.shownName, QStringLiteral("the field \"%1\" is not in the data set \"%2\"").arg(lr[0].trimmed(), bc.sub->pipe->name()));
                    bc.link.emplace_back(di, resolveField(r, lr[1].trimmed(), bn, bc.shownName));
                }
            }
            break;
        }
        default: break;
        }
        out.comps.push_back(std::move(bc));
    }
}

BoundReport* Engine::bindReport(ReportDefinition& def, BoundReport* parent, const QString& where)
{
    auto br = std::make_unique<BoundReport>();
    BoundReport& r = *br;
    m_runs.push_back(std::move(br));
    r.def = &def;
    r.parent = parent;
    r.pipe = m_pipes.value(def.pipeline.toUpper());
    if (!r.pipe)
        refuse(where, {}, QStringLiteral("the data set \"%1\" is not bound to the report").arg(def.pipeline));
    r.cur.resize(size_t(r.pipe->fieldCount()));
    r.prev.resize(r.cur.size());
    // report variables first, so that expressions of the bands can name them
    for (const Variable& v : def.variables) {
        VarState s;
        s.name = v.name;
        s.func = v.func;
        r.varIndex.insert(v.name.toUpper(), int(r.vars.size()));
        r.vars.push_back(std::move(s));
    }
    for (size_t i = 0; i < def.variables.size(); ++i) {
        const Variable& v = def.variables[i];
        VarState& s = r.vars[i];
        const QString where2 = QStringLiteral("variable %1").arg(v.name);
        static const QStringList funcs = {"sum", "count", "min", "max", "avg"};
        if (!funcs.contains(v.func)) refuse(where2, {}, QStringLiteral("unknown func \"%1\"").arg(v.func));
        if (!v.expr.isEmpty()) s.expr = compile(r, v.expr, where2, {});
        else if (v.func != QLatin1String("count")) refuse(where2, {}, QStringLiteral("a variable needs expr="));
        if (v.func == QLatin1String("count")) s.zero = Value(0);
        if (v.reset.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0) s.resetPage = true;
        else if (v.reset.compare(QLatin1String("report"), Qt::CaseInsensitive) != 0) {
            s.resetGroup = -2;
            for (size_t g = 0; g < def.groups.size(); ++g)
                if (def.groups[g].name.compare(v.reset, Qt::CaseInsensitive) == 0) s.resetGroup = int(g);
            if (s.resetGroup == -2) refuse(where2, {}, QStringLiteral("reset names the unknown group \"%1\"").arg(v.reset));
        }
        s.reset();
    }
    if (def.titleBand) { r.title.emplace(); bindBand(r, *def.titleBand, *r.title, BandRole::Title); }
    if (def.pageHeader && !parent) { r.pageHeader.emplace(); bindBand(r, *def.pageHeader, *r.pageHeader, BandRole::PageHeader); }
    r.groups.resize(def.groups.size());
    for (size_t g = 0; g < def.groups.size(); ++g) {
        BoundGroup& bg = r.groups[g];
        bg.g = &def.groups[g];
        const QString bn = QStringLiteral("group %1").arg(bg.g->name);
        if (r.pipe->fieldIndex(bg.g->breakOn) >= 0 || bg.g->breakOn.contains(QLatin1Char('.')))
            bg.field = resolveField(r, bg.g->breakOn, bn, {});
        else
            bg.expr = compile(r, bg.g->breakOn, bn, {});
        bindBand(r, bg.g->header, bg.header, BandRole::GroupHeader);
        bindBand(r, bg.g->footer, bg.footer, BandRole::GroupFooter);
    }
    if (def.detail) { r.detail.emplace(); bindBand(r, *def.detail, *r.detail, BandRole::Detail); }
    if (def.summary) { r.summary.emplace(); bindBand(r, *def.summary, *r.summary, BandRole::Summary); }
    if (def.pageFooter && !parent) { r.pageFooter.emplace(); bindBand(r, *def.pageFooter, *r.pageFooter, BandRole::PageFooter); }
    r.groupOpen.assign(def.groups.size(), 0);
    return &r;
}

void Engine::bind()
{
    m_doc = std::make_shared<Document>();
    m_main = bindReport(m_def, nullptr, {});
}

Value Engine::fieldValue(BoundReport& r, const FieldRef& f) const
{
    if (f.owner) return f.owner->row()[size_t(f.index)];
    if (f.direct) return f.direct->value(f.index);
    return {};
}

NameSlot Engine::resolveName(BoundReport* run, const QString& name) const
{
    NameSlot slot;
    slot.up = name.toUpper();
    if (isSpecial(slot.up)) {
        slot.kind = NameSlot::Special;
        return slot;
    }
    for (BoundReport* b = run; b; b = b->parent) {
        auto it = b->varIndex.constFind(slot.up);
        if (it != b->varIndex.constEnd()) return {NameSlot::Variable, b, nullptr, *it, slot.up};
    }
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        for (BoundReport* b = run; b; b = b->parent) {
            const int i = b->pipe->fieldIndex(name);
            if (i >= 0) return {NameSlot::Field, b, nullptr, i, slot.up};
        }
    } else {
        const QString pn = name.left(dot).toUpper();
        for (BoundReport* b = run; b; b = b->parent)
            if (b->pipe->name().toUpper() == pn) {
                const int i = b->pipe->fieldIndex(name.mid(dot + 1));
                return {i >= 0 ? NameSlot::Field : NameSlot::Missing, b, nullptr, i, slot.up};
            }
        if (DataPipeline* p = m_pipes.value(pn)) {
            const int i = p->fieldIndex(name.mid(dot + 1));
            return {i >= 0 ? NameSlot::DirectField : NameSlot::Missing, nullptr, p, i, slot.up};
        }
    }
    return slot;
}

Value Engine::lookup(BoundReport* run, const QString& name) const
{
    auto it = run->names.constFind(name);
    if (it == run->names.constEnd())
        it = run->names.insert(name, resolveName(run, name));
    const NameSlot& slot = *it;
    switch (slot.kind) {
    case NameSlot::Special:
        if (slot.up == QLatin1String("PAGE")) return m_doc->pages.empty() ? Value(1) : Value(m_doc->pages.back().number);
        if (slot.up == QLatin1String("PRINTDATE")) return Value(m_printed.date());
        if (slot.up == QLatin1String("PRINTTIME")) return Value(corvan::FormatTime(m_printed.time()));
        if (slot.up == QLatin1String("PRINTDATETIME")) return Value(corvan::FormatDateTime(m_printed));
        return Value(run->recNo);
    case NameSlot::Variable: return slot.owner->vars[size_t(slot.index)].value();
    case NameSlot::Field: return slot.owner->row()[size_t(slot.index)];
    case NameSlot::DirectField: return slot.direct->value(slot.index);
    case NameSlot::Missing: return {};
    case NameSlot::Parameter: break;
    }
    return m_params.value(slot.up);
}

Value Engine::valueOf(BoundReport& r, BoundComponent& bc)
{
    if (bc.var >= 0) return r.vars[size_t(bc.var)].value();
    if (bc.field.valid()) return fieldValue(r, bc.field);
    if (bc.expr) return bc.expr->evaluate(Context(this, &r));
    return Value(bc.c->text);
}

void Engine::accumulate(BoundReport& r)
{
    Context ctx(this, &r);
    for (VarState& v : r.vars) {
        if (v.func == QLatin1String("count") && !v.expr && !v.field.valid()) { v.add({}); continue; }
        v.add(v.field.valid() ? fieldValue(r, v.field) : (v.expr ? v.expr->evaluate(ctx) : Value()));
    }
    for (ChartCollector& cc : r.charts) {
        if (cc.title) cc.data.title = cc.title->evaluate(ctx).toText();
        if (!cc.y.valid()) continue;
        const Value y = fieldValue(r, cc.y);
        if (y.isNull()) continue;
        const QString sname = cc.series.valid() ? fieldValue(r, cc.series).toText() : QString();
        if (cc.data.series.empty() || cc.data.series.back().name != sname) {
            auto it = std::find_if(cc.data.series.begin(), cc.data.series.end(), [&](const ChartData::Series& s) { return s.name == sname; });
            if (it == cc.data.series.end()) { cc.data.series.push_back({sname, {}}); }
            else std::rotate(it, it + 1, cc.data.series.end());
        }
        ChartData::Point p;
        p.y = y.toDouble();
        if (cc.x.valid()) { p.x = fieldValue(r, cc.x).toDouble(); p.hasX = true; }
        if (cc.label.valid()) p.label = fieldValue(r, cc.label).toText();
        cc.data.series.back().points.push_back(p);
    }
}

void Engine::resetScope(BoundReport& r, int group)
{
    for (VarState& v : r.vars)
        if (v.resetGroup == group) v.reset();
    for (ChartCollector& c : r.charts)
        if (c.resetGroup == group) c.reset();
}

std::shared_ptr<const QImage> Engine::imageFor(BoundReport& r, BoundComponent& bc)
{
    if (!bc.field.valid()) return bc.image;
    // a field names a picture file of the image folder; nothing outside it is read
    const QString name = fieldValue(r, bc.field).toText().trimmed();
    if (name.isEmpty() || m_imageFolder.isEmpty() || QFileInfo(name).isAbsolute() || name.contains(QLatin1String("..")))
        return nullptr;
    auto it = m_imageCache.constFind(name);
    if (it != m_imageCache.constEnd()) return *it;
    const QString base = QFileInfo(m_imageFolder).canonicalFilePath();
    const QString path = QFileInfo(QDir(m_imageFolder).filePath(name)).canonicalFilePath();
    std::shared_ptr<const QImage> img;
    if (!base.isEmpty() && path.startsWith(base + QLatin1Char('/'))) {
        QImage i(path);
        if (!i.isNull()) img = std::make_shared<const QImage>(std::move(i));
    }
    m_imageCache.insert(name, img);
    return img;
}

// Whether a text surely fits the width: its characters' advances tell so without shaping it (the
// margin covers rounding of the advances, shaping only ever narrows it).
bool surelyFits(const FontMeasure& m, const QString& text, double avail)
{
    const double bound = m.widthBound(text);
    return bound >= 0 && bound * 1.02 * 1.01 + 0.01 < avail;
}

// Lays out one text: single lines shrink (down to 70 %) and then end in "…" rather than run out of
// their box; wrapped texts break at words and, when they stretch, report how much taller they need.
void Engine::addText(std::vector<DrawItem>& out, BoundComponent& bc, const QString& text, const QRectF& rect, double* grow)
{
    const Component& c = *bc.c;
    const FontMeasure& m = *m_measures[size_t(bc.font)];
    DrawItem it;
    it.kind = DrawItem::Text;
    it.font = bc.font;
    it.align = c.align;
    it.color = c.color.rgba();
    const double avail = rect.width() - 0.4;
    if (!c.wordWrap) {
        it.rect = rect;
        it.text = text;
        if (c.background.isValid()) it.fill = c.background.rgba();
        // most texts of a list fit their box with room to spare: their characters' advances tell so
        // without shaping them (the margin covers rounding of the advances)
        if (!text.isEmpty() && text.size() * m.maxCharWidth() > avail && avail > 0 && !surelyFits(m, text, avail)) {
            const double w = m.width(text) * 1.02;
            if (w > avail) {
                double scale = c.shrinkToFit ? std::max(0.7, avail / w) : 1.0;
                it.fontScale = scale;
                if (w * scale > avail) {
                    QString t = text;
                    while (!t.isEmpty() && m.width(t + QChar(0x2026)) * 1.02 * scale > avail) t.chop(1);
                    it.text = t + QChar(0x2026);
                }
            }
        }
        out.push_back(std::move(it));
        return;
    }
    // word wrap
    QStringList lines;
    // a text of one line, single-spaced, that surely fits is that line: it needs no cutting into words
    const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.startsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1Char(' '))
        && !text.contains(QLatin1String("  ")) && surelyFits(m, text, avail);
    if (oneLine) lines << text;
    for (const QString& para : oneLine ? QStringList() : text.split(QLatin1Char('\n'))) {
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // a paragraph that surely fits on one line is that line: each of its beginnings fits too
        if (const QString whole = words.join(QLatin1Char(' ')); surelyFits(m, whole, avail)) {
            lines << whole;
            continue;
        }
        QString line;
        for (const QString& w : words) {
            const QString cand = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            bool fits = surelyFits(m, cand, avail);
            if (fits || m.width(cand) * 1.02 <= avail || line.isEmpty()) {
                line = cand;
            } else {
                lines << line;
                line = w;
                fits = surelyFits(m, line, avail);
            }
            // a word wider than the box, first or not, is cut into pieces that fit
            while (!fits && m.width(line) * 1.02 > avail && line.size() > 1) {
                int k = line.size() - 1;
                while (k > 1 && m.width(line.left(k)) * 1.02 > avail) --k;
                lines << line.left(k);
                line = line.mid(k);
            }
        }
        lines << line;
    }
    const double lh = m.lineHeight();
    const double needed = lines.size() * lh;
    int shown = int(lines.size());
    if (needed > rect.height() + 0.01) {
        if (c.stretch) *grow = std::max(*grow, needed - rect.height());
        else shown = std::max(1, int((rect.height() + 0.01) / lh));
    }
    if (c.background.isValid()) {
        DrawItem bg;
        bg.kind = DrawItem::Rect;
        bg.rect = QRectF(rect.x(), rect.y(), rect.width(), std::max(rect.height(), c.stretch ? needed : rect.height()));
        bg.fill = c.background.rgba();
        bg.pen = 0;
        out.push_back(bg);
    }
    for (int i = 0; i < shown && i < lines.size(); ++i) {
        DrawItem li = it;
        li.rect = QRectF(rect.x(), rect.y() + i * lh, rect.width(), lh);
        li.text = lines[i];
        out.push_back(std::move(li));
    }
}

void Engine::emitPageHeader()
{
    m_inPageBand = true;
    if (m_main->pageHeader) emitBand(*m_main, *m_main->pageHeader, 0, false);
    m_inPageBand = false;
}

void Engine::finishPage()
{
    if (m_doc->pages.empty()) return;
    if (m_main->pageFooter) {
        const double saveY = m_y;
        m_y = m_def.page.sheetHeight() - m_def.page.marginBottom - m_main->pageFooter->band->height;
        m_inPageBand = true;
        const bool savePrev = m_main->usePrev;
        m_main->usePrev = true;
        emitBand(*m_main, *m_main->pageFooter, 0, false);
        m_main->usePrev = savePrev;
        m_inPageBand = false;
        m_y = saveY;
    }
}

void Engine::newPage()
{
    finishPage();
    Page p;
    if (!m_doc->pages.empty()) {
        const Page& last = m_doc->pages.back();
        p.scope = last.scope;
        p.number = last.number + 1;
        // a page of a list holds about what the one before held: a little more room spares moving
        // them all when it holds more
        p.items.reserve(last.items.size() + last.items.size() / 4 + 8);
    }
    if (m_scopeResetPending && !m_doc->pages.empty()) {
        p.scope = int(m_doc->scopePages.size());
        p.number = 1;
        m_doc->scopePages.push_back(0);
    }
    if (m_doc->scopePages.empty()) m_doc->scopePages.push_back(0);
    m_scopeResetPending = false;
    m_doc->scopePages[size_t(p.scope)]++;
    m_doc->pages.push_back(std::move(p));
    m_y = m_def.page.marginTop;
    m_bodyBottom = m_def.page.sheetHeight() - m_def.page.marginBottom - (m_main->pageFooter ? m_main->pageFooter->band->height : 0);
    for (BoundReport* r : m_active)
        for (VarState& v : r->vars)
            if (v.resetPage) v.reset();
    emitPageHeader();
    // headers of the groups still open print again on the continuation page
    for (BoundReport* r : m_active)
        for (size_t g = 0; g < r->groups.size(); ++g)
            if (r->groupOpen[g] && r->groups[g].g->reprintHeader) {
                const bool save = r->usePrev;
                r->usePrev = false;
                emitBand(*r, r->groups[g].header, 0, false);
                r->usePrev = save;
            }
    m_pageStartY = m_y;
}

void Engine::emitBand(BoundReport& r, BoundBand& b, double xOffset, bool allowBreak)
{
    const Band& band = *b.band;
    if (!band.visible) return;
    Context ctx(this, &r);
    if (b.visible && !b.visible->evaluate(ctx).toBool()) return;
    if (band.components.empty() && band.height <= 0) return;

    // the items of a band are gathered in a list kept for its depth (a band's sub-reports and a
    // page header printed on its break lie deeper): not one allocated for every band printed
    if (size_t(m_bandDepth) == m_bandItems.size()) m_bandItems.push_back(std::make_unique<std::vector<DrawItem>>());
    std::vector<DrawItem>& items = *m_bandItems[size_t(m_bandDepth)];
    items.clear();
    items.reserve(b.comps.size() + 2);
    struct Deeper {
        int& depth;
        ~Deeper() { --depth; }
    } deeper{++m_bandDepth};
    // stretching texts push down what lies below them
    struct Grow { double bottom, amount; };
    std::vector<Grow> grows;
    auto shiftFor = [&](double top) {
        double s = 0;
        for (const Grow& g : grows)
            if (top >= g.bottom - 0.01) s = std::max(s, g.amount);
        return s;
    };
    double height = band.height;
    for (BoundComponent& bc : b.comps) {
        const Component& c = *bc.c;
        if (!c.visible || c.kind == ComponentKind::SubReport) continue;
        if (bc.visible && !bc.visible->evaluate(ctx).toBool()) continue;
        QRectF rect = c.rect.translated(0, shiftFor(c.rect.y()));
        const size_t first = items.size();
        switch (c.kind) {
        case ComponentKind::Label:
            addText(items, bc, c.text, rect, nullptr);
            break;
        case ComponentKind::PageNumber:
            addText(items, bc, c.text, rect, nullptr);
            items.back().pageTokens = true;
            items.back().fontScale = 1;
            items.back().text = c.text;
            break;
        case ComponentKind::Field: case ComponentKind::Calc: case ComponentKind::Memo: {
            const Value v = valueOf(r, bc);
            double grow = 0;
            addText(items, bc, bc.textOf(v), rect, &grow);
            if (c.kind != ComponentKind::Memo && !c.wordWrap) {
                items.back().value = v;
                items.back().amountFormat = bc.amountFormat;
            }
            if (grow > 0) grows.push_back({rect.bottom(), grow});
            height = std::max(height, rect.bottom() + grow);
            break;
        }
        case ComponentKind::Line: {
            DrawItem it;
            it.kind = DrawItem::Line;
            it.pen = c.penWidth;
            it.color = c.color.rgba();
            const QString& s = c.lineSide;
            if (s == QLatin1String("top")) it.rect = QRectF(rect.left(), rect.top(), rect.width(), 0);
            else if (s == QLatin1String("bottom")) it.rect = QRectF(rect.left(), rect.bottom(), rect.width(), 0);
            else if (s == QLatin1String("middle")) it.rect = QRectF(rect.left(), rect.center().y(), rect.width(), 0);
            else if (s == QLatin1String("left")) it.rect = QRectF(rect.left(), rect.top(), 0, rect.height());
            else it.rect = QRectF(rect.right(), rect.top(), 0, rect.height());
            items.push_back(it);
            break;
        }
        case ComponentKind::Shape: {
            DrawItem it;
            it.kind = c.shape == QLatin1String("ellipse") ? DrawItem::Ellipse : (c.shape == QLatin1String("roundrect") ? DrawItem::RoundRect : DrawItem::Rect);
            it.rect = rect;
            it.pen = c.penWidth;
            it.color = c.color.rgba();
            it.fill = c.fill.isValid() ? c.fill.rgba() : 0;
            items.push_back(it);
            break;
        }
        case ComponentKind::Image: {
            auto img = imageFor(r, bc);
            if (!img) break;
            DrawItem it;
            it.kind = DrawItem::Image;
            it.rect = rect;
            if (c.keepAspect && img->width() > 0 && img->height() > 0) {
                const double ar = double(img->width()) / img->height();
                QSizeF s(rect.width(), rect.width() / ar);
                if (s.height() > rect.height()) s = QSizeF(rect.height() * ar, rect.height());
                it.rect = QRectF(rect.center().x() - s.width() / 2, rect.center().y() - s.height() / 2, s.width(), s.height());
            }
            it.attach(std::move(img));
            items.push_back(it);
            break;
        }
        case ComponentKind::Barcode: {
            const QString data = valueOf(r, bc).toText();
            auto key = std::make_pair(c.symbology + QLatin1Char('|') + (c.showText ? u'1' : u'0'), data);
            auto found = m_barcodes.find(key);
            std::shared_ptr<const BarcodeShape> shape;
            if (found != m_barcodes.end()) shape = found->second;
            else { shape = encodeBarcode(c.symbology, data, c.showText, nullptr); m_barcodes[key] = shape; }
            if (!shape) break;
            DrawItem it;
            it.kind = DrawItem::Barcode;
            it.rect = rect;
            it.attach(shape);
            it.text = data;
            items.push_back(it);
            break;
        }
        case ComponentKind::CheckBox: {
            const Value v = valueOf(r, bc);
            DrawItem it;
            it.kind = DrawItem::Check;
            it.rect = rect;
            it.pen = c.penWidth;
            it.color = c.color.rgba();
            it.checked = v.type() == ValueType::Bool ? v.toBool() : v.toText().trimmed().compare(c.trueValue, Qt::CaseInsensitive) == 0;
            items.push_back(it);
            break;
        }
        case ComponentKind::Chart: {
            DrawItem it;
            it.kind = DrawItem::Chart;
            it.rect = rect;
            it.attach(std::make_shared<const ChartData>(r.charts[size_t(bc.chart)].data));
            items.push_back(it);
            break;
        }
        default: break;
        }
        // a band is as tall as what it shows
        for (size_t i = first; i < items.size(); ++i) height = std::max(height, items[i].rect.bottom());
    }

    const bool breaks = allowBreak && !m_inPageBand;
    if (m_doc->pages.empty()) newPage();
    else if (breaks && m_y + height > m_bodyBottom + 0.01 && !atPageTop()) {
        // a band that a fresh page could hold moves there whole; a taller one starts here when at
        // least a few lines of it fit, and continues on the next pages
        const double freshRoom = m_bodyBottom - m_pageStartY;
        if (height <= freshRoom + 0.01 || m_bodyBottom - m_y < 10) newPage();
    }
    const double dx = m_def.page.marginLeft + xOffset;
    auto place = [&](std::vector<DrawItem>& part) {
        const int seq = ++m_bandSeq;
        Page& page = m_doc->pages.back();
        for (DrawItem& it : part) {
            it.rect.translate(dx, m_y);
            it.band = seq;
            it.role = b.role;
            page.items.push_back(std::move(it));
        }
    };
    while (breaks && m_y + height > m_bodyBottom + 0.01) {
        // cut the band where the page ends, but above any text, picture or symbol crossing that line
        // (rectangles and vertical lines are split in two)
        const double room = m_bodyBottom - m_y;
        if (room < 1) break; // no body left under the page header: print as it stands
        auto splittable = [](const DrawItem& it) {
            return it.kind == DrawItem::Rect || (it.kind == DrawItem::Line && it.rect.height() > 0);
        };
        double cut = room;
        for (bool moved = true; moved;) {
            moved = false;
            for (const DrawItem& it : items)
                if (!splittable(it) && it.rect.top() > 0.01 && it.rect.top() < cut - 0.01 && it.rect.bottom() > cut + 0.01) {
                    cut = it.rect.top();
                    moved = true;
                }
        }
        if (cut <= 0.01) break;
        // what starts the band and cannot be cut waits for a fresh page
        const bool blockedAtTop = std::any_of(items.begin(), items.end(), [&](const DrawItem& it) {
            return !splittable(it) && it.rect.top() <= 0.01 && it.rect.bottom() > cut + 0.01;
        });
        if (blockedAtTop && !atPageTop()) { newPage(); continue; }
        std::vector<DrawItem> here, rest;
        for (DrawItem& it : items) {
            if (it.rect.bottom() <= cut + 0.01 || (!splittable(it) && it.rect.top() <= 0.01)) {
                here.push_back(std::move(it)); // an item taller than a whole page prints where it starts
            } else if (it.rect.top() >= cut - 0.01) {
                it.rect.translate(0, -cut);
                rest.push_back(std::move(it));
            } else {
                DrawItem tail = it;
                it.rect.setBottom(cut);
                tail.rect = QRectF(tail.rect.left(), 0, tail.rect.width(), tail.rect.bottom() - cut);
                here.push_back(std::move(it));
                rest.push_back(std::move(tail));
            }
        }
        place(here);
        items = std::move(rest);
        if (items.empty()) { m_y += cut; height = 0; break; } // only blank band below the cut
        height = std::max(0.0, height - cut);
        newPage();
    }
    place(items);
    m_y += height;

    if (b.hasSub)
        for (BoundComponent& bc : b.comps) {
            if (!bc.sub || !bc.c->visible) continue;
            if (bc.visible && !bc.visible->evaluate(ctx).toBool()) continue;
            BoundReport& sub = *bc.sub;
            if (!bc.link.empty()) {
                const std::vector<int>& rows = linkedRows(sub, bc, r);
                runReport(sub, &rows, xOffset + bc.c->rect.x());
            } else {
                sub.pipe->refresh();
                runReport(sub, nullptr, xOffset + bc.c->rect.x());
            }
        }
}

QString linkKey(const std::vector<Value>& vals)
{
    QString k;
    for (const Value& v : vals) { k += v.toText(); k += QChar(0x1f); }
    return k;
}

const std::vector<int>& Engine::linkedRows(BoundReport& sub, BoundComponent& bc, BoundReport& master)
{
    if (!sub.indexed) {
        // one pass over the detail rows, grouped by their link values
        sub.indexed = true;
        std::vector<Value> vals(bc.link.size());
        for (bool ok = sub.pipe->first(); ok; ok = sub.pipe->next()) {
            for (size_t i = 0; i < bc.link.size(); ++i) vals[i] = sub.pipe->value(bc.link[i].first);
            sub.index[linkKey(vals)].push_back(sub.pipe->position());
        }
    }
    std::vector<Value> vals(bc.link.size());
    for (size_t i = 0; i < bc.link.size(); ++i) vals[i] = fieldValue(master, bc.link[i].second);
    static const std::vector<int> none;
    auto it = sub.index.constFind(linkKey(vals));
    return it == sub.index.constEnd() ? none : *it;
}

void Engine::runReport(BoundReport& r, const std::vector<int>* rows, double xOffset)
{
    m_active.push_back(&r);
    for (VarState& v : r.vars) v.reset();
    for (ChartCollector& c : r.charts) c.reset();
    std::fill(r.groupOpen.begin(), r.groupOpen.end(), 0);
    r.recNo = 0;
    r.usePrev = false;
    const size_t G = r.groups.size();

    size_t ri = 0;
    auto first = [&]() { ri = 0; return rows ? (!rows->empty() && r.pipe->seek((*rows)[0])) : r.pipe->first(); };
    auto next = [&]() { ++ri; return rows ? (ri < rows->size() && r.pipe->seek((*rows)[ri])) : r.pipe->next(); };
    auto seekTo = [&](size_t i) { ri = i; return rows ? r.pipe->seek((*rows)[i]) : r.pipe->seek(int(i)); };

    bool have = first();
    if (r.title) { r.read(); emitBand(r, *r.title, xOffset); }

    struct Snapshot {
        bool valid = false;
        int group = 0;
        size_t pages = 0, items = 0, scopes = 0, numberings = 0;
        int lastScopeCount = 0;
        double y = 0, pageStartY = 0;
        int bandSeq = 0;
        size_t ri = 0;
        std::vector<Value> prev;
        std::vector<Value> prevKeys;
        std::vector<VarState> vars;
        std::int64_t recNo = 0;
        bool firstRow = true;
        std::vector<char> groupOpen;
    } snap;
    long long forcedRow = -1;
    bool skipFooters = false;

    auto keysOf = [&](std::vector<Value>& keys) {
        Context ctx(this, &r);
        for (size_t g = 0; g < G; ++g)
            keys[g] = r.groups[g].field.valid() ? fieldValue(r, r.groups[g].field) : r.groups[g].expr->evaluate(ctx);
    };
    std::vector<Value> keys(G), prevKeys(G);
    bool firstRow = true;
    std::vector<int> openNumbering(G, -1); // entry of Document::groupPages each group opened

    auto closeGroups = [&](size_t level) -> bool {
        // footers from the innermost group out to level; false when a keep-together group is rolled back
        r.usePrev = true;
        for (size_t g = G; g-- > level;) {
            emitBand(r, r.groups[g].footer, xOffset);
            r.groupOpen[g] = 0;
            if (r.groups[g].g->resetPageNumbers && openNumbering[g] >= 0 && size_t(openNumbering[g]) < m_doc->groupPages.size())
                m_doc->groupPages[size_t(openNumbering[g])].lastPage = int(m_doc->pages.size()) - 1;
        }
        r.usePrev = false;
        if (snap.valid && size_t(snap.group) >= level) {
            const bool moved = m_doc->pages.size() > snap.pages;
            const bool startedAtTop = snap.y <= snap.pageStartY + 0.01;
            snap.valid = false;
            if (moved && !startedAtTop) {
                m_doc->pages.resize(snap.pages);
                m_doc->pages.back().items.resize(snap.items);
                m_doc->scopePages.resize(snap.scopes);
                m_doc->groupPages.resize(snap.numberings);
                m_doc->scopePages.back() = snap.lastScopeCount;
                m_y = snap.y;
                m_pageStartY = snap.pageStartY;
                m_bodyBottom = m_def.page.sheetHeight() - m_def.page.marginBottom - (m_main->pageFooter ? m_main->pageFooter->band->height : 0);
                m_bandSeq = snap.bandSeq;
                r.prev = snap.prev;
                prevKeys = snap.prevKeys;
                for (size_t i = 0; i < r.vars.size(); ++i) { r.vars[i].acc = snap.vars[i].acc; r.vars[i].count = snap.vars[i].count; }
                r.recNo = snap.recNo;
                firstRow = snap.firstRow;
                r.groupOpen = snap.groupOpen;
                forcedRow = (long long)snap.ri;
                skipFooters = true;
                return false;
            }
        }
        return true;
    };

    while (have) {
        r.read();
        keysOf(keys);
        size_t level = G;
        if (firstRow) level = 0;
        else
            for (size_t g = 0; g < G; ++g)
                if (!keys[g].equals(prevKeys[g])) { level = g; break; }
        if (!firstRow && level < G && !skipFooters) {
            if (!closeGroups(level)) {
                have = seekTo(size_t(forcedRow));
                continue;
            }
        }
        skipFooters = false;
        for (size_t g = level; g < G; ++g) {
            const Group& grp = *r.groups[g].g;
            resetScope(r, int(g));
            if (grp.keepTogether && !snap.valid && (long long)ri != forcedRow) {
                snap.valid = true;
                snap.group = int(g);
                snap.pages = m_doc->pages.size();
                snap.items = m_doc->pages.empty() ? 0 : m_doc->pages.back().items.size();
                snap.scopes = m_doc->scopePages.size();
                snap.numberings = m_doc->groupPages.size();
                snap.lastScopeCount = m_doc->scopePages.empty() ? 0 : m_doc->scopePages.back();
                snap.y = m_y;
                snap.pageStartY = m_pageStartY;
                snap.bandSeq = m_bandSeq;
                snap.ri = ri;
                snap.prev = r.prev;
                snap.prevKeys = prevKeys;
                snap.vars.clear();
                for (const VarState& v : r.vars) { VarState s; s.acc = v.acc; s.count = v.count; snap.vars.push_back(std::move(s)); }
                snap.recNo = r.recNo;
                snap.firstRow = firstRow;
                snap.groupOpen = r.groupOpen;
                if (m_doc->pages.empty()) snap.valid = false; // the first page: nowhere better to go
            }
            bool wantBreak = (grp.newPage && !firstRow) || (long long)ri == forcedRow
                || (grp.minSpace > 0 && m_bodyBottom - m_y < grp.minSpace);
            if (grp.resetPageNumbers && !firstRow) {
                if (!atPageTop()) { m_scopeResetPending = true; newPage(); }
                else {
                    // already at the top of a fresh page: it opens the new numbering
                    Page& p = m_doc->pages.back();
                    if (p.number != 1) {
                        m_doc->scopePages[size_t(p.scope)]--;
                        p.scope = int(m_doc->scopePages.size());
                        p.number = 1;
                        m_doc->scopePages.push_back(1);
                    }
                }
            } else if (wantBreak && !atPageTop()) {
                newPage();
            }
            if (grp.resetPageNumbers) {
                if (m_doc->pages.empty()) newPage();
                const int page = int(m_doc->pages.size()) - 1;
                const auto first = m_firstPages.constFind(grp.name.toUpper());
                if (first != m_firstPages.constEnd() && *first)
                    m_doc->pages.back().number = (*first)(keys[g]);
                openNumbering[g] = int(m_doc->groupPages.size());
                m_doc->groupPages.push_back({grp.name, keys[g], page, page});
            }
            r.groupOpen[g] = 1;
            emitBand(r, r.groups[g].header, xOffset);
        }
        forcedRow = -1;
        ++r.recNo;
        accumulate(r);
        if (r.detail) emitBand(r, *r.detail, xOffset);
        std::swap(r.prev, r.cur);
        r.cur = r.prev; // keep fields no read refreshes (none); cheap for implicitly shared values
        std::swap(prevKeys, keys);
        firstRow = false;
        have = next();
        if (!have && G > 0) {
            if (!closeGroups(0)) { have = seekTo(size_t(forcedRow)); continue; }
        }
    }
    r.usePrev = !firstRow;
    if (r.summary) {
        if (r.summary->band->newPage && !atPageTop()) newPage();
        emitBand(r, *r.summary, xOffset);
    }
    r.usePrev = false;
    m_active.pop_back();
}

std::shared_ptr<Document> Engine::layout(bool* empty)
{
    m_doc->title = m_def.title;
    m_doc->templateName = m_def.templateName;
    m_doc->width = m_def.page.sheetWidth();
    m_doc->height = m_def.page.sheetHeight();
    m_doc->isChart = m_def.isChart;
    *empty = m_main->pipe->rowCount() == 0 || !m_main->pipe->first();
    m_active.clear();
    newPage();
    runReport(*m_main, nullptr, 0);
    m_active.push_back(m_main);
    m_main->usePrev = true;
    finishPage();
    m_active.clear();
    return m_doc;
}

} // namespace

ReportRunner::ReportRunner(std::shared_ptr<ReportDefinition> report) : m_report(std::move(report)) {}
ReportRunner::~ReportRunner() = default;

void ReportRunner::setPipeline(DataPipeline* pipeline)
{
    if (pipeline) m_pipelines.insert(pipeline->name().toUpper(), pipeline);
}

void ReportRunner::setPipeline(const QString& name, DataPipeline* pipeline)
{
    m_pipelines.insert(name.toUpper(), pipeline);
}

void ReportRunner::setFirstPageNumber(const QString& group, FirstPageNumber first)
{
    m_firstPages.insert(group.toUpper(), std::move(first));
}

void ReportRunner::setParameter(const QString& name, const Value& value)
{
    m_params.insert(name.toUpper(), value);
}

QString ReportRunner::validate()
{
    if (!m_report) return QStringLiteral("No report to run");
    try {
        Engine e(*m_report, m_pipelines, m_params, m_imageFolder);
        e.bind();
    } catch (const Refusal& r) {
        return r.message;
    }
    return {};
}

RunResult ReportRunner::run()
{
    RunResult res;
    if (!m_report) { res.error = QStringLiteral("No report to run"); return res; }
    try {
        const CurrencySymbolScope symbol(m_report->currencySymbol);
        Engine e(*m_report, m_pipelines, m_params, m_imageFolder, m_firstPages);
        e.bind();
        res.document = e.layout(&res.empty);
    } catch (const Refusal& r) {
        res.error = r.message;
        res.document.reset();
    }
    return res;
}

} // namespace corvan::report
