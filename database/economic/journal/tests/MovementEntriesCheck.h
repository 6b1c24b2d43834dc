#pragma once
// Movements written with the journal on: the treasury in the chart and every chapter of the body
// linked to a pair of accounts through the chart's and the chapter register's own functions, and how
// a movement's rows stand in the journal. `Base` is a fixture of MovementsDb's shape (call, value).

#include "database/economic/journal/JournalDatabase.h"
#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/login/LoginDatabase.h"

#include <QSqlQuery>
#include <QStringList>

namespace corvan::db::testing {

template <class Base>
class WithMovementEntries : public Base {
protected:
    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        RegisterLoginDatabase();
        RegisterEconomicJournalDatabase();
    }
    // An expenditure chapter books cost B1/9 against debt A2/2, a revenue chapter credit A2/2 against
    // revenue A1/1; the payments and collections go through the treasury PAC4/100.
    void linkChapters()
    {
        const QString ses = kSes;
        for (const QStringList& a : {QStringList{QStringLiteral("1"), QStringLiteral("P"), QStringLiteral("A"), QString(), QStringLiteral("PAC4"),
                                                 QStringLiteral("Tesoreria"), QString(), QString(), QString(), QString()},
                                     QStringList{QStringLiteral("2"), QStringLiteral("P"), QStringLiteral("A"), QString(), QStringLiteral("PAC4"), QString(),
                                                 QStringLiteral("100"), QStringLiteral("Fondo di cassa"), QString(), QString()}}) {
            const CallResult r = this->call(QStringLiteral("pkContGen"), QStringLiteral("fnMastriContiIns"), a + QStringList{ses});
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
        std::vector<QStringList> chapters;
        {
            QSqlQuery q = SqlRunner(this->body->connection())
                              .query(QStringLiteral("SELECT DISTINCT c.APP, c.CAP, c.ART, CASE WHEN g.APP IS NULL THEN 0 ELSE 1 END, g.TMSLOCK "
                                                    "FROM CFCAPITOLIPEG c LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP "
                                                    "AND g.ART = c.ART WHERE c.APP IN ('S', 'E')"));
            while (q.next())
                chapters.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()});
        }
        for (const QStringList& ch : chapters) {
            const bool expense = ch[0] == QLatin1String("S");
            const QStringList link = expense ? QStringList{QStringLiteral("B1"), QStringLiteral("9"), QStringLiteral("A2"), QStringLiteral("2")}
                                             : QStringList{QStringLiteral("A2"), QStringLiteral("2"), QStringLiteral("A1"), QStringLiteral("1")};
            const QStringList key{ch[0], ch[1], ch[2]};
            const QStringList values = QStringList{QStringLiteral("Capitolo %1").arg(ch[1])} + link + QStringList{QStringLiteral("N")};
            if (ch[3] == QLatin1String("0")) {
                const CallResult r = this->call(QStringLiteral("PkContGEN"), QStringLiteral("fnCfAnagCapIns"), key + values + QStringList{ses, QStringLiteral("?")});
                ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
                continue;
            }
            const CallResult held = this->call(QStringLiteral("PkContGEN"), QStringLiteral("fnCfAnagCapRLkDph"), key + QStringList{ses, ch[4], QStringLiteral("?")});
            ASSERT_EQ(held.result, 1) << held.errDiag.toStdString();
            const CallResult r = this->call(QStringLiteral("PkContGEN"), QStringLiteral("fnCfAnagCapUpd"), key + values + QStringList{ses});
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
    }
    // How the rows of `table` under the movement `id` (its header's key column `key`) stand: "rows
    // n, booked n, balanced n, listed n" - booked with an entry, balanced on entries whose Dare and Avere
    // agree, listed by the check of the movements without entry.
    QString entriesOf(const QString& table, const QString& key, const QVariant& id)
    {
        return this->value(QStringLiteral("SELECT 'rows ' || (SELECT COUNT(*) FROM %1 WHERE %2 = ?) || ', booked ' || "
                                          "(SELECT COUNT(*) FROM %1 WHERE %2 = ? AND IDPRIMANOTA IS NOT NULL) || ', balanced ' || "
                                          "(SELECT COUNT(*) FROM %1 s WHERE s.%2 = ? AND (SELECT SUM(COALESCE(r.IMPORTODARE, 0)) FROM CERIGHEPRINOT r "
                                          "WHERE r.IDPRIMANOTA = s.IDPRIMANOTA) = (SELECT SUM(COALESCE(r.IMPORTOAVERE, 0)) FROM CERIGHEPRINOT r "
                                          "WHERE r.IDPRIMANOTA = s.IDPRIMANOTA)) || ', listed ' || "
                                          "(SELECT COUNT(*) FROM VWPRNCEMOVSENZAREG WHERE TABELLA = '%1' AND IDMOV = ?)")
                                .arg(table, key),
                           {id, id, id, id});
    }
    // The movements' entries whose source row is gone.
    qint64 orphanEntries()
    {
        QStringList sources;
        for (const char* t : {"CFDETTIMPEGNI", "CFSTORNIIMP", "CFDETTMANDATI", "CFSTORNIMAND", "CFDETTACCERTAMENTI", "CFVARACC", "CFDETTREVERSALI",
                              "CFSTORNIREV", "CFFATFIN"})
            sources << QStringLiteral("SELECT IDPRIMANOTA FROM %1 WHERE IDPRIMANOTA IS NOT NULL").arg(QString::fromLatin1(t));
        return this->value(QStringLiteral("SELECT COUNT(*) FROM CEPRIMANOTA WHERE IDFASEBILFIN BETWEEN 1 AND 10 AND IDPRIMANOTA NOT IN (%1)")
                               .arg(sources.join(QStringLiteral(" UNION "))))
            .toLongLong();
    }
};

} // namespace corvan::db::testing
