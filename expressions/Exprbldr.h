#pragma once
// The solver: computes a parser's expression for a data context, filling the variables it reads from a
// settings file and from the current row of a data set. Also the small persistent user-data classes.

#include "expressions/ExPars.h"

#include <QByteArray>
#include <QDataStream>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace corvan::expr {

class TUserDataBase {
public:
    virtual ~TUserDataBase() = default;
    virtual QString ClassName() const = 0;
    virtual std::unique_ptr<TUserDataBase> Clone() const = 0;
    virtual void ReadData(QDataStream& s) = 0;
    virtual void WriteData(QDataStream& s) const = 0;
};

// Classes that a user-data stream may name, registered by name at start-up.
using UserDataFactory = std::function<std::unique_ptr<TUserDataBase>()>;
void RegisterUserDataClass(const QString& name, UserDataFactory factory);
std::unique_ptr<TUserDataBase> CreateUserData(const QString& className);

// Short strings of the stream: 1-byte length + characters (Latin-1, at most 255).
void WriteShortString(QDataStream& s, const QString& text);
QString ReadShortString(QDataStream& s);

class TUserData : public TUserDataBase {
public:
    QString Text;
    QString ClassName() const override { return QStringLiteral("TUserData"); }
    std::unique_ptr<TUserDataBase> Clone() const override { return std::make_unique<TUserData>(*this); }
    void Assign(const TUserData& o) { Text = o.Text; }
    void ReadData(QDataStream& s) override { Text = ReadShortString(s); }
    void WriteData(QDataStream& s) const override { WriteShortString(s, Text); }
};

class TUserDataList : public TUserDataBase {
public:
    QString ClassName() const override { return QStringLiteral("TUserDataList"); }
    std::unique_ptr<TUserDataBase> Clone() const override;
    void ReadData(QDataStream& s) override { LoadFromStream(s); }
    void WriteData(QDataStream& s) const override { SaveToStream(s); }

    int Count() const { return int(m_items.size()); }
    QString Get(int i) const;
    void Set(int i, const QString& text);
    TUserData* Item(int i) const { return m_items[std::size_t(i)].get(); }
    int AddObject(const QString& s, const TUserData& item);
    void InsertObject(int index, const QString& s, const TUserData& item);
    void Delete(int i);
    void Clear() { m_items.clear(); }
    void Move(int from, int to);
    bool Find(const QString& s, int& index) const;
    void Sort();
    bool Sorted = false;
    void LoadFromStream(QDataStream& s);
    void SaveToStream(QDataStream& s) const;

private:
    std::vector<std::unique_ptr<TUserData>> m_items;
};

class TExprSolver : public QObject {
    Q_OBJECT
public:
    explicit TExprSolver(QObject* parent = nullptr);
    ~TExprSolver() override;

    TCustomParser* ExprParser() const;
    void SetExprParser(TCustomParser* parser);
    // The parser's expression text; assign the formula here (compiled at the next load or evaluation).
    QStringList GetExpression() const;
    void SetExpressionLines(const QStringList& lines);

    void LoadVariables();
    void Evaluate(const std::vector<Value>& params, Value& result);
    Value Evaluate(const std::vector<Value>& params = {}) { Value r; Evaluate(params, r); return r; }

    QString VarsINIFile, VarsINISection;
    ExprDataSet* VarsSource() const { return m_varsSource; }
    void SetVarsSource(ExprDataSet* ds) { m_varsSource = ds; }
    void SetExprSource(ExprDataSet* ds, const QString& field);
    void SetUserDataSource(ExprDataSet* ds, const QString& field);
    TUserDataBase* UserData() const { return m_userData.get(); }

    std::function<void(TExprSolver*)> OnBeforeEvaluate, OnAfterEvaluate;

private:
    void ExprDataChanged();
    void UserDataChanged();

    QPointer<QObject> m_parser;
    QPointer<ExprDataSet> m_varsSource, m_exprSource, m_userDataSource;
    QString m_exprField, m_userDataField;
    QMetaObject::Connection m_exprConn, m_userConn;
    std::unique_ptr<TUserDataBase> m_userData;
};

} // namespace corvan::expr
