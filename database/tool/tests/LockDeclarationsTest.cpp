#include "database/engine/Function.h"
#include "database/tool/AllDatabases.h"

#include <gtest/gtest.h>

using namespace corvan::db;

namespace {

// Every function of the program that changes or removes rows by name (fn...Upd, fn...Del) says how it
// stands to the record locks: it writes under this session's lock, or without one for a stated reason.
// A new function that forgets it would let a read-then-write lose another user's change.
TEST(LockDeclarationsTest, EveryUpdateAndDeleteDeclaresItsLock)
{
    RegisterAllDatabases();
    int declared = 0;
    for (const QString& name : RegisteredFunctionNames()) {
        const QString function = name.section(QLatin1Char('.'), 1);
        if (!function.endsWith(QLatin1String("Upd"), Qt::CaseInsensitive) && !function.endsWith(QLatin1String("Del"), Qt::CaseInsensitive))
            continue;
        const StoredFunction* fn = FindFunction(name);
        ASSERT_NE(fn, nullptr) << name.toStdString();
        EXPECT_NE(fn->lockUse, LockUse::Undeclared) << name.toStdString();
        if (fn->lockUse == LockUse::WithoutLock)
            EXPECT_FALSE(fn->lockNote.trimmed().isEmpty()) << name.toStdString() << " writes without a lock and says not why";
        ++declared;
    }
    EXPECT_GT(declared, 20);

    // The register's subjects and the places are edited under their own row's lock; the payees of a
    // subject under the subject's.
    for (const char* name : { "PkGestServ.fnCFAnagrCredDebUpd", "PkGestServ.fnCPCittaDel", "pkContPerson.fncfOpzioniUpd" }) {
        const StoredFunction* fn = FindFunction(QString::fromLatin1(name));
        ASSERT_NE(fn, nullptr) << name;
        EXPECT_EQ(fn->lockUse, LockUse::HeldLock) << name;
        EXPECT_TRUE(fn->lockNote.isEmpty()) << name;
    }
    const StoredFunction* payee = FindFunction(QStringLiteral("PkGestServ.fncfQuietanzantiUpd"));
    ASSERT_NE(payee, nullptr);
    EXPECT_EQ(payee->lockUse, LockUse::HeldLock);
    EXPECT_TRUE(payee->lockNote.contains(QLatin1String("CFANAGRCREDDEB"))) << payee->lockNote.toStdString();
}

} // namespace
