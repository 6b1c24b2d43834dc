/*
 * Takes the reader's text answers apart, loads the reader's settings, names the workstation's user
 * and decides which reader a caller gets. CreateCardReader prefers the factory stored by
 * SetCardReaderFactory and otherwise loads the PKCS#11 module named in the settings. The factory
 * is one value for the whole process, so it affects only the readers created after it is set.
 */
#include "platform/smartcard/SmartCard.h"
#include "platform/smartcard/Pkcs11Reader.h"

#include <QSettings>
#include <QSysInfo>
#include <QtGlobal>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace corvan::smartcard {

CardAnswer ParseCardAnswer(const QString& answer)
{
    CardAnswer a;
    a.code = answer.left(2);
    a.message = answer.mid(3);
    // fields after "NN|": each ends at a "|"; a tail without one is not a field
    qsizetype from = 3;
    // For "00|a|b" the bar at 4 ends "a", the search goes on from 5, finds no bar and drops "b".
    // An answer under three characters skips the loop and has no fields.
    while (from <= answer.size()) {
        const qsizetype bar = answer.indexOf(QLatin1Char('|'), from);
        if (bar < 0)
            break;
        a.fields << answer.mid(from, bar - from);
        from = bar + 1;
    }
    return a;
}

CardSettings CardSettings::read(const QString& iniFile)
{
    CardSettings s;
    QSettings ini(iniFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("SmartCard"));
    s.module = ini.value(QStringLiteral("Module"), DefaultModule).toString().trimmed();
    // A "Module" entry that is there but blank overrides the default given to value(), so the
    // default is put back.
    if (s.module.isEmpty())
        s.module = DefaultModule;
    s.trustedCA = ini.value(QStringLiteral("TrustedCA")).toString().trimmed();
    return s;
}

namespace {
CardReaderFactory& factory()
{
    static CardReaderFactory f;
    return f;
}
} // namespace

QString OsWorkstationIdentity()
{
    // The account the process runs under, from the system's user database: the environment ($USER,
    // $LOGNAME) is whatever the caller chose to put there and proves nothing.
    const long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    int rc = 0;
    // ERANGE means the entry did not fit: 16384 bytes double up to 1 MiB. The strings of entry lie
    // in buffer, which must outlive the reading of pw_name.
    while ((rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    const QString user = rc == 0 && found && found->pw_name ? QString::fromLocal8Bit(found->pw_name) : QString();
    if (user.isEmpty())
        return QStringLiteral("01|Utente del sistema non determinabile|");
    return QStringLiteral("00|1|%1\\%2|").arg(QSysInfo::machineHostName().toUpper(), user);
}

void SetCardReaderFactory(CardReaderFactory f) { factory() = std::move(f); }

std::unique_ptr<ICardReader> CreateCardReader(const CardSettings& settings)
{
    // The factory's result is final, even nullptr: the module is not tried after it.
    if (factory())
        return factory()();
    QString why;
    auto reader = LoadPkcs11Reader(settings, &why);
    if (!reader)
        qWarning("%s", qUtf8Printable(why));
    return reader;
}

QString TestCardReader::ReadCard(const QString& p)
{
    pinsAsked << p;
    if (p != pin)
        return QStringLiteral("02|PIN errato|");
    return card;
}

} // namespace corvan::smartcard
