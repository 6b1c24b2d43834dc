/*
 * Builds a catalogue of function descriptions from the parser's registered functions and its user
 * library. Descriptions are owned in one place, while a full list and 14 category lists point to
 * them, both sorted by name. Loaded fills the categories and needs the parser to be set before; a
 * later rename goes through the catalogue, which checks for duplicates and restores the order.
 */
#include "expressions/Exprfns.h"
#include "expressions/ExPars.h"

#include <algorithm>

namespace corvan::expr {

namespace {
// The one ordering for sorting and for binary insertion; the two must agree or insertions land in
// the wrong place.
bool NameLess(const TFuncDescr* a, const TFuncDescr* b) { return CompareAsciiNoCase(a->FuncName(), b->FuncName()) < 0; }
} // namespace

void TFuncDescr::SetFuncName(const QString& name)
{
    QString upper = UpperLatin(name);
    if (upper == m_name) return;
    if (Catalogue) {
        TFuncDescr* other = Catalogue->Find(upper);
        // Thrown before the name changes, so a refused rename leaves description and lists as they
        // were.
        if (other && other != this) throw EBadName(QStringLiteral("Duplicated identifier"));
    }
    m_name = upper;
    if (Catalogue) Catalogue->Resort(this);
}

QString TFuncDescr::CallTemplate(int* caretOffset) const
{
    QString args;
    if (!FuncParams.isEmpty()) {
        QStringList blanks;
        for (int i = 0; i < FuncParams.size(); ++i) blanks << QStringLiteral(" ");
        args = blanks.join(QLatin1Char(','));
    }
    QString text = m_name + QLatin1Char('(') + args + QLatin1Char(')');
    // The caret goes behind the opening bracket when there are arguments to fill in, else behind
    // the call. SUM with two parameters gives "SUM( , )" and 4, NOW without any gives "NOW()" and
    // 5.
    if (caretOffset) *caretOffset = FuncParams.isEmpty() ? int(text.size()) : int(m_name.size()) + 1;
    return text;
}

QString TFuncCategoryObj::DefaultName() const
{
    QString n = CategoryDisplayName(Index);
    return n.isEmpty() ? QStringLiteral("Custom") : n;
}

void TFuncCategoryObj::Insert(TFuncDescr* d)
{
    auto it = std::lower_bound(FuncList.begin(), FuncList.end(), d, NameLess);
    FuncList.insert(it, d);
}

// Matches the pointer, not the name, so it also works after a rename has put the entry out of
// order. The description itself is not deleted.
void TFuncCategoryObj::Remove(TFuncDescr* d)
{
    FuncList.erase(std::remove(FuncList.begin(), FuncList.end(), d), FuncList.end());
}

TExprFunctions::TExprFunctions(QObject* parent) : QObject(parent), m_categories(14)
{
    // The position in the vector is the category number, which the other methods use as a direct
    // index.
    for (int i = 0; i < 14; ++i) m_categories[std::size_t(i)].Index = i;
}

TExprFunctions::~TExprFunctions() = default;

void TExprFunctions::SetExprParser(TCustomParser* parser) { m_parser = parser; }

TCustomParser* TExprFunctions::ExprParser() const { return qobject_cast<TCustomParser*>(m_parser.data()); }

TFuncDescr* TExprFunctions::Find(const QString& name) const
{
    for (TFuncDescr* d : m_all)
        if (CompareAsciiNoCase(d->FuncName(), UpperLatin(name)) == 0) return d;
    return nullptr;
}

void TExprFunctions::Resort(TFuncDescr* d)
{
    std::sort(m_all.begin(), m_all.end(), NameLess);
    if (d->FuncCategory >= 0 && d->FuncCategory < 14) {
        auto& cat = m_categories[std::size_t(d->FuncCategory)];
        // Taking the entry out first leaves the rest sorted, as the binary search in Insert
        // requires.
        cat.Remove(d);
        cat.Insert(d);
    }
}

TFuncDescr* TExprFunctions::AddDescription(const QString& name, int category, const QStringList& params, const QString& descr)
{
    // The first description of a name wins: a later call returns it unchanged and ignores the new
    // category, parameters and text.
    if (TFuncDescr* d = Find(name)) return d;
    auto d = std::make_unique<TFuncDescr>();
    d->m_name = UpperLatin(name);
    d->FuncDescr = descr;
    d->FuncParams = params;
    d->FuncCategory = category;
    d->Catalogue = this;
    // The object stays at this address when its owner moves into m_owned, so the lists can hold
    // the raw pointer.
    TFuncDescr* raw = d.get();
    m_owned.push_back(std::move(d));
    m_all.insert(std::lower_bound(m_all.begin(), m_all.end(), raw, NameLess), raw);
    // A category outside 0 to 13 appears in the full list only.
    if (category >= 0 && category < 14) m_categories[std::size_t(category)].Insert(raw);
    return raw;
}

void TExprFunctions::FillCategory(int category)
{
    TCustomParser* parser = ExprParser();
    TEPRegFuncs* rf = parser ? parser->RegFuncs() : nullptr;
    if (!rf) return;
    for (int i = 0; i < rf->Count(); ++i) {
        TFuncObj* f = rf->Funcs().At(i);
        if (f->FCategory != category) continue;
        AddDescription(f->FName, category, DefaultParamNames(f->FName, f->FParamCount), f->FDescr);
    }
}

void TExprFunctions::FillUserDefined()
{
    TCustomParser* parser = ExprParser();
    TEPUserLib* lib = parser ? parser->UserLib() : nullptr;
    if (!lib) return;
    for (int i = 0; i < lib->UserFuncs().Count(); ++i) {
        TEvalObj* f = lib->UserFuncs().At(i);
        AddDescription(f->Name(), fct_UserDef, DefaultParamNames(UpperLatin(f->Name()), f->ParamCount()), f->Descr);
    }
}

void TExprFunctions::Loaded()
{
    static const int Order[] = {fct_Arithm, fct_Aggregate, fct_Convert, fct_DBFunc, fct_Trigonom, fct_Logical, fct_ExpLog,
                                fct_Date, fct_Custom, fct_UserDef, fct_File, fct_System, fct_String, fct_Variant};
    for (int c : Order) {
        // A category that already has entries is not filled again; call Clear first to rebuild it.
        if (!m_categories[std::size_t(c)].FuncList.empty()) continue;
        // Registered functions come first, so a library function with the same name adds no second
        // entry.
        if (c == fct_UserDef) { FillCategory(c); FillUserDefined(); }
        else FillCategory(c);
    }
    emit changed();
}

void TExprFunctions::Clear()
{
    for (auto& c : m_categories) c.FuncList.clear();
    m_all.clear();
    // The owners go last, after the lists pointing to them. Pointers obtained earlier from Find or
    // AddDescription are invalid from here on.
    m_owned.clear();
    emit changed();
}

} // namespace corvan::expr
