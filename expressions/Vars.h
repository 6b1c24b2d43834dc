/*
 * Declares a cached value that can be constant, read from a dataset field, calculated by an
 * expression or supplied by a callback, together with its containers. The variable is the owner of
 * its expression and answers the expression's questions about libraries and variables by asking
 * its set. The set wraps a sorted list that points back to it, so additions made through either
 * one take the same path.
 */
#pragma once
// Named values read by expressions, the sorted list that holds them and the variable-set component.

#include "expressions/EvalObj.h"
#include "expressions/ExprDataSet.h"

#include <QObject>
#include <QPointer>

namespace corvan::expr {

class TEPVars;
class TVarsList;

// LoadIniFile casts the number in a TYPE key straight to this enum, so changing these values would
// change the meaning of existing ini files.
enum TVarValueType : int { vvValue = 0, vvDBField = 1, vvExpression = 2, vvOnEvent = 3 };

class TVariable;
using TCalcVarEvent = std::function<Value(TVariable* variable)>;

class TVariable : public IEvalOwner {
public:
    explicit TVariable(QObject* owner = nullptr);
    ~TVariable() override;
    TVariable(const TVariable&) = delete;
    TVariable& operator=(const TVariable&) = delete;

    const QString& VarName() const { return m_varName; }
    void SetVarName(const QString& name);
    QString Descr;
    QString ComponentName;

    TVarValueType ValueType() const { return m_valueType; }
    void SetValueType(TVarValueType t);

    // Reading computes first.
    Value GetValue();
    void SetValue(const Value& v);
    QString Expression() const;
    void SetExpression(const QString& text);
    void SetExpressionLines(const QStringList& lines);

    ExprDataSet* DataSource() const { return m_dataSource; }
    void SetDataSource(ExprDataSet* ds);
    QString DataField;
    ExprDataSet* ResultSource() const { return m_resultSource; }
    void SetResultSource(ExprDataSet* ds) { m_resultSource = ds; }
    QString ResultField;
    bool SaveResult() const { return m_saveResult; }
    void SetSaveResult(bool on);
    const TCalcVarEvent& OnCalcValue() const { return m_onCalc; }
    void SetOnCalcValue(TCalcVarEvent handler);

    void Assign(TVariable& source);

    // The slot operations read and write.
    Value* Slot() { return &m_slot; }
    TExprLink& Link() { return m_link; }
    TEPVars* Parent() const { return m_parent; }
    // Only stores the pointer. Attach and Detach keep it in step with the list, and the destructor
    // relies on it to leave the set.
    void SetParent(TEPVars* p) { m_parent = p; }
    QObject* OwnerObject() const { return m_ownerObject; }

    void Invalidate();
    void Reset();
    void Compute();
    // A statement wrote the slot.
    void ValueWritten();

    // IEvalOwner
    TEPUserLib* ownerUserLib() override;
    TVarsList* ownerUserVariables() override;
    TEPRegFuncs* ownerRegFuncs() override;
    QObject* ownerComponent() override;
    bool ownerCanCompile() override;

private:
    void Refresh();
    void SaveValue();

    QString m_varName;
    TVarValueType m_valueType = vvValue;
    Value m_slot;
    // m_computed means the slot is up to date, m_computing that Compute is running and must not be
    // entered again, and m_saved that the current value has reached the result dataset.
    // m_saveResult is the setting that asks for this saving.
    bool m_computed = false, m_computing = false, m_saved = false, m_saveResult = false;
    TEPVars* m_parent = nullptr;
    // Becomes null when the owner object is destroyed, and ownerComponent then falls back to the
    // parent of the set.
    QPointer<QObject> m_ownerObject;
    std::unique_ptr<TEvalObj> m_expr;
    TExprLink m_link;
    QPointer<ExprDataSet> m_dataSource, m_resultSource;
    QMetaObject::Connection m_sourceConn;
    TCalcVarEvent m_onCalc;
    friend class TVarsList;
};

// Variables sorted by name, case-insensitive. An owning list frees its variables.
class TVarsList {
public:
    explicit TVarsList(bool owns, bool allowDuplicates = false, TEPVars* set = nullptr)
        : m_owns(owns), m_dups(allowDuplicates), m_set(set) {}
    ~TVarsList();
    TVarsList(const TVarsList&) = delete;
    TVarsList& operator=(const TVarsList&) = delete;

    int Count() const { return m_list.Count(); }
    TVariable* At(int i) const { return m_list.Object(i); }
    QString NameAt(int i) const { return m_list.Name(i); }
    TVariable* FindVariable(const QString& name, int* index = nullptr) const;
    // Adds an existing variable (refused duplicates give false).
    bool Insert(TVariable* v);
    // Takes the entry out without freeing the variable, even in an owning list.
    bool Remove(TVariable* v) { return m_list.Remove(v); }
    // The variable must already carry its new name, since that is the name it is sorted under.
    void Resort(TVariable* v) { m_list.Rename(v, v->VarName()); }
    TVariable* AddVariable(QObject* owner, const QString& name, const QString& descr);
    void RemoveVariable(TVariable* v);
    void SetValueAt(int index, const Value& v);
    void Clear(); // frees owned variables
    // Each call needs its own EndBulk, also when an exception is thrown; otherwise the set's
    // variables would never be calculated again.
    void BeginBulk() { ++m_bulk; }
    void EndBulk();
    bool InBulk() const { return m_bulk > 0; }
    void ResetAll();
    void ComputeAll();
    void Assign(TVarsList& source);
    TEPVars* Set() const { return m_set; }
    bool owns() const { return m_owns; }

private:
    bool m_owns, m_dups;
    TEPVars* m_set;
    int m_bulk = 0;
    // Initialised from m_dups, which therefore has to stay declared before it.
    TSortedObjList<TVariable> m_list{m_dups};
};

class TEPVars : public QObject {
    Q_OBJECT
public:
    explicit TEPVars(QObject* parent = nullptr);
    ~TEPVars() override;

    TVarsList& Variables() { return m_vars; }
    TVariable* AddVariable(QObject* owner, const QString& name, const QString& descr);
    void ClearVariables();
    TVariable* FindVariable(const QString& name, int* index = nullptr) const { return m_vars.FindVariable(name, index); }
    void Attach(TVariable* v);
    void Detach(TVariable* v);

    QString IniFile() const { return m_iniFile; }
    void SetIniFile(const QString& file);
    void LoadIniFile();

    TEPUserLib* UserLib() const;
    void SetUserLib(TEPUserLib* lib);
    TEPRegFuncs* RegFuncs() const;
    void SetRegFuncs(TEPRegFuncs* funcs);

private:
    TVarsList m_vars;
    QString m_iniFile;
    // Held as QObject, so a library destroyed elsewhere reads as null. The cast back in UserLib
    // holds because only SetUserLib stores here.
    QPointer<QObject> m_userLib;
    QPointer<QObject> m_regFuncs;
};

} // namespace corvan::expr
