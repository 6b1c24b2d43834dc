#pragma once
// The function catalogue of a formula editor: descriptions of the parser's functions by category.

#include "expressions/ExFuncs.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace corvan::expr {

class TCustomParser;
class TExprFunctions;

class TFuncDescr {
public:
    QString FuncName() const { return m_name; }
    void SetFuncName(const QString& name); // upper-cased; a duplicate in the catalogue is refused
    QString FuncDescr;
    QStringList FuncParams;
    int FuncCategory = fct_Custom;
    // "NAME(P1,P2)" as lists and labels show it.
    QString Caption() const { return m_name + QLatin1Char('(') + FuncParams.join(QLatin1Char(',')) + QLatin1Char(')'); }
    // The call template inserted into the formula, and the caret offset within it.
    QString CallTemplate(int* caretOffset) const;
    TExprFunctions* Catalogue = nullptr;

private:
    friend class TExprFunctions;
    QString m_name;
};

class TFuncCategoryObj {
public:
    int Index = 0;
    QString CategoryName() const { return m_name.isEmpty() ? DefaultName() : m_name; }
    void SetCategoryName(const QString& n) { m_name = n.compare(DefaultName(), Qt::CaseInsensitive) == 0 ? QString() : n; }
    QString DefaultName() const;
    // sorted by name
    std::vector<TFuncDescr*> FuncList;
    void Insert(TFuncDescr* d);
    void Remove(TFuncDescr* d);

private:
    QString m_name;
};

class TExprFunctions : public QObject {
    Q_OBJECT
public:
    explicit TExprFunctions(QObject* parent = nullptr);
    ~TExprFunctions() override;

    TCustomParser* ExprParser() const;
    void SetExprParser(TCustomParser* parser);

    TFuncDescr* AddDescription(const QString& name, int category, const QStringList& params, const QString& descr);
    void FillCategory(int category);
    void FillUserDefined();
    // What happens after the component was loaded: empty categories are filled, listeners told.
    void Loaded();
    void Clear();

    TFuncCategoryObj& Category(int index) { return m_categories[std::size_t(index)]; }
    const std::vector<TFuncDescr*>& AllFunctions() const { return m_all; }
    TFuncDescr* Find(const QString& name) const;
    void Resort(TFuncDescr* d);

signals:
    void changed();

private:
    QPointer<QObject> m_parser;
    std::vector<std::unique_ptr<TFuncDescr>> m_owned;
    std::vector<TFuncDescr*> m_all;
    std::vector<TFuncCategoryObj> m_categories;
};

} // namespace corvan::expr
