/*
 * Runs one pass over an annex's calculated rows. The run's amounts are first loaded as engine
 * variables, the calculated rows are collected next, and then each formula is evaluated and its
 * result stored in cents through the one statement helper. The variables are not refreshed between
 * rows, so row order does not change a result; it decides which rows are already written when an
 * exception ends the pass.
 */
#include "final_accounts/pact/PactEvaluation.h"

#include "values/Amount.h"
#include "expressions/ExPars.h"
#include "expressions/Exprbldr.h"
#include "expressions/Vars.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace corvan::final_accounts::pact {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The five placeholders bind in the order of the key list built in CalcolaVociCalcolate: session,
// year, period, day, annex. Both selects share this text, so the two orders must change together.
const char* const kRun = "CODSES = ? AND FLDEF = 'N' AND ESER = ? AND PERIODO = ? AND DTARIF = ? AND IDALLEGATO = ?";

QSqlQuery Run(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

// An amount in cents as the engine holds money; a null stays null.
expr::Value AmountValue(const QVariant& cents)
{
    return cents.isNull() ? expr::Value::null() : expr::Value::fromCurrency(Amount::fromCents(cents.toLongLong()));
}

// The result as cents: money as it is, any other number rounded to the cent; null for null.
QVariant Cents(const expr::Value& v)
{
    // The null carries an integer type, so the amount is stored as NULL and not as 0.
    if (v.isNull() || v.isEmpty())
        return QVariant(QMetaType(QMetaType::LongLong));
    if (v.varType() == expr::Value::fromCurrency(Amount()).varType())
        return QVariant::fromValue<qlonglong>(v.currencyRaw().cents());
    // Half a cent rounds away from zero; 10 divided by 3 gives 333.
    return QVariant::fromValue<qlonglong>(std::llround(v.toDouble() * 100.0));
}

} // namespace

void CalcolaVociCalcolate(QSqlDatabase db, qint64 session, qint64 annex, const RunKey& run)
{
    const QVariantList key{session, run.year, run.period, run.day, annex};
    expr::TEPVars vars;
    expr::TExParser parser;
    parser.SetUserVars(&vars);
    expr::TExprSolver solver;
    solver.SetExprParser(&parser);

    vars.ClearVariables();
    QSqlQuery operands = Run(db, L("SELECT INDVOCE, DESVOCE, IMPESER FROM VWPRNCFSTAMPAPATSTAB WHERE %1").arg(L(kRun)), key);
    while (operands.next()) {
        expr::TVariable* v = vars.AddVariable(&vars, operands.value(0).toString().trimmed(), operands.value(1).toString());
        v->SetValueType(expr::vvValue);
        v->SetValue(AmountValue(operands.value(2)));
    }
    struct Row {
        QVariant id;
        QString formula;
    };
    // The rows are copied out first, so no select is still being read while the loop below
    // updates.
    std::vector<Row> rows;
    QSqlQuery calculated = Run(db, L("SELECT IDSTAMPA, FORMULA FROM VWPRNCFSTAMPAPATSTAB WHERE FLCALC = 'S' AND FORMULA IS NOT NULL AND %1 "
                                                 "ORDER BY INDVOCE").arg(L(kRun)), key);
    while (calculated.next())
        rows.push_back({calculated.value(0), calculated.value(1).toString().trimmed()});
    for (const Row& row : rows) {
        // A formula made of blanks passes the IS NOT NULL filter but is empty once trimmed; its
        // row keeps its amount.
        if (row.formula.isEmpty())
            continue;
        solver.SetExpressionLines({row.formula});
        solver.LoadVariables();
        expr::Value result;
        solver.Evaluate({expr::Value::fromInt(0), expr::Value::fromInt(1)}, result);
        // the one direct write of the pact: the amount of a calculated row of the session's run
        Run(db, L("UPDATE CFSTAMPAPATSTAB SET IMPESER = ? WHERE IDSTAMPA = ? AND CODSES = ? AND FLDEF = 'N'"), {Cents(result), row.id, session});
    }
}

} // namespace corvan::final_accounts::pact
