#include "platform/smartcard/SmartCard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QSysInfo>
#include <QtGlobal>

namespace corvan::smartcard {

CardAnswer ParseCardAnswer(const QString& answer)
{
    CardAnswer a;
    a.code = answer.left(2);
    a.message = answer.mid(3);
    // fields after "NN|": each ends at a "|"; a tail without one is not a field
    qsizetype from = 3;
    while (from <= answer.size()) {
        const qsizetype bar = answer.indexOf(QLatin1Char('|'), from);
        if (bar < 0)
            break;
        a.fields << answer.mid(from, bar - from);
        from = bar + 1;
    }
    return a;
}

QString ExternalLibraryFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DLL Esterne"));
}

bool RegisterCardLibrary(const QString& folder) { return QFileInfo::exists(QDir(folder).filePath(CardLibraryFileName)); }

namespace {
using StateFn = int (*)(char*, int);
using ReadFn = int (*)(char*, int, const char*);

class LibraryReader : public ICardReader {
public:
    explicit LibraryReader(std::unique_ptr<QLibrary> lib, StateFn state, ReadFn read, StateFn identity)
        : m_lib(std::move(lib)), m_state(state), m_read(read), m_identity(identity) { }
    QString ReaderState() override { return answer([&](char* b, int n) { return m_state(b, n); }); }
    QString ReadCard(const QString& pin) override
    {
        const QByteArray p = pin.toUtf8();
        return answer([&](char* b, int n) { return m_read(b, n, p.constData()); });
    }
    QString WorkstationIdentity() override { return answer([&](char* b, int n) { return m_identity(b, n); }); }

private:
    template <typename F> QString answer(F call)
    {
        QByteArray buffer(4096, '\0');
        if (call(buffer.data(), int(buffer.size())) < 0)
            return QStringLiteral("99|Errore del lettore di smart card|");
        buffer[buffer.size() - 1] = '\0';
        return QString::fromUtf8(buffer.constData());
    }
    std::unique_ptr<QLibrary> m_lib;
    StateFn m_state;
    ReadFn m_read;
    StateFn m_identity;
};

CardReaderFactory& factory()
{
    static CardReaderFactory f;
    return f;
}
} // namespace

std::unique_ptr<ICardReader> LoadCardLibrary(const QString& folder)
{
    const QString file = QDir(folder).filePath(CardLibraryFileName);
    if (!QFileInfo::exists(file))
        return nullptr;
    auto lib = std::make_unique<QLibrary>(file);
    if (!lib->load())
        return nullptr;
    auto state = reinterpret_cast<StateFn>(lib->resolve("CardReaderState"));
    auto read = reinterpret_cast<ReadFn>(lib->resolve("CardRead"));
    auto identity = reinterpret_cast<StateFn>(lib->resolve("CardWorkstationIdentity"));
    if (!state || !read || !identity)
        return nullptr;
    return std::make_unique<LibraryReader>(std::move(lib), state, read, identity);
}

QString OsWorkstationIdentity()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    if (user.isEmpty())
        return QStringLiteral("01|Utente del sistema non determinabile|");
    return QStringLiteral("00|1|%1\\%2|").arg(QSysInfo::machineHostName().toUpper(), user);
}

void SetCardReaderFactory(CardReaderFactory f) { factory() = std::move(f); }

std::unique_ptr<ICardReader> CreateCardReader()
{
    if (factory())
        return factory()();
    return LoadCardLibrary();
}

QString TestCardReader::ReadCard(const QString& p)
{
    pinsAsked << p;
    if (p != pin)
        return QStringLiteral("02|PIN errato|");
    return card;
}

} // namespace corvan::smartcard
