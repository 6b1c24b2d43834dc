// corvan-db: the database's own command-line tool (see database/tool/CorvanDbTool.h).
#include "database/tool/AllDatabases.h"
#include "database/tool/CorvanDbTool.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>

namespace {

// UTF-8 as it is; a byte that is not part of valid UTF-8 becomes the lone surrogate U+DC00 + byte,
// so that the stored calls refuse it with their own message instead of storing a replacement.
QString decodeArgument(const char* arg)
{
    const auto* b = reinterpret_cast<const unsigned char*>(arg);
    const size_t n = std::strlen(arg);
    QString out;
    for (size_t i = 0; i < n;) {
        const unsigned char c = b[i];
        int len = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
            min = 0x10000;
        }
        bool ok = len > 0 && i + size_t(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            ok = (b[i + size_t(k)] & 0xC0) == 0x80;
            cp = (cp << 6) | (b[i + size_t(k)] & 0x3F);
        }
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            out += QChar(char16_t(0xDC00 + c));
            ++i;
            continue;
        }
        out += QString::fromUcs4(&cp, 1);
        i += size_t(len);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvan-db"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    corvan::db::RegisterAllDatabases();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << decodeArgument(argv[i]);
    const int rc = corvan::db::RunCorvanDb(args, out, err);
    out.flush();
    err.flush();
    return rc;
}
