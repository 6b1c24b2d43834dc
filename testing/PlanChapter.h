#pragma once
// A chapter of the plan as the chapters form saves it: the reservation of a new id, the register
// row through the register's insertion when the chapter has none yet, and the save under the
// reservation. A test names the values it cares for; the rest are the form's blanks ("N" flags).

#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>

namespace corvan::testing
{

// The values of the chapter's save, in the order it takes them.
inline constexpr const char* kChapterSaveValues[]
    = { "IDCAPITOLO", "ESER", "CODCDR", "APP", "UEB", "CODVOCE", "CODGEST", "CAP", "ART", "FLDELREG",
          "FLFONDICOM", "PROPOSTA", "STANZINI", "NOTE", "MEMO", "FLRILIVA", "UEB118", "IMPCASSA",
          "FLCOPFPLUR", "FLENTRNORICOR", "FLUEB118", "IDDESPFIN", "IDCOFOG", "CODSES", "TMSLOCK" };

using ChapterValues = std::map<std::string, QString>;

// A new chapter id reserved for session `ses`: {id, stamp}.
inline std::pair<QString, QString> ReserveChapter(BodyFixture& body, const QString& ses)
{
    const db::CallResult r = db::ExecuteCall(body.connection(), body.bodyUser(), QStringLiteral("PkContPeg"),
        QStringLiteral("fnCfCapitoliPegPredIns"), { ses, QStringLiteral("?"), QStringLiteral("?") });
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    return { r.values.value(1), r.values.value(2) };
}

// The save of the chapters form with `values` (a value not given is sent blank).
inline db::CallResult SaveChapter(BodyFixture& body, const ChapterValues& values)
{
    QStringList args;
    for (const char* name : kChapterSaveValues) {
        const auto it = values.find(name);
        args << (it == values.end() ? QString() : it->second);
    }
    return db::ExecuteCall(body.connection(), body.bodyUser(), QStringLiteral("PKContPeg"),
        QStringLiteral("FnCfCapitoliPegPredUpd"), args);
}

// The register row of side `app`, chapter and article, through the register's insertion when the
// register has none.
inline void EnsureRegisterRow(BodyFixture& body, const QString& app, const QString& cap, const QString& art,
    const QString& description = QStringLiteral("Capitolo di prova"))
{
    if (db::SqlRunner(body.connection())
            .exists(
                QStringLiteral("SELECT 1 FROM CFANAGRAFICACAPITOLI WHERE APP = ? AND CAP = ? AND ART = ?"),
                { app, cap.toLongLong(), art.toLongLong() }))
        return;
    const db::CallResult r = db::ExecuteCall(body.connection(), body.bodyUser(), QStringLiteral("PkContGEN"),
        QStringLiteral("fnCFAnagCapIns"),
        { app, cap, art, description, QString(), QString(), QString(), QString(), QStringLiteral("N"),
            body.sessionText(), QStringLiteral("?") });
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
}

// A new chapter of the values given (at least ESER, APP, CAP, ART, UEB, CODVOCE and CODCDR), saved
// on the body's session with its register row; its id, empty when the save was refused (the test
// has failed then).
inline QString NewChapter(BodyFixture& body, ChapterValues values)
{
    EnsureRegisterRow(body, values["APP"], values["CAP"], values["ART"]);
    const auto [id, stamp] = ReserveChapter(body, body.sessionText());
    values["IDCAPITOLO"] = id;
    values["CODSES"] = body.sessionText();
    values["TMSLOCK"] = stamp;
    for (const char* flag :
        { "FLDELREG", "FLFONDICOM", "FLRILIVA", "FLCOPFPLUR", "FLENTRNORICOR", "FLUEB118" })
        values.try_emplace(flag, QStringLiteral("N"));
    const db::CallResult r = SaveChapter(body, values);
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    return r.result == 1 ? id : QString();
}

} // namespace corvan::testing
