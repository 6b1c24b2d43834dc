// corvan-db: the database's own command-line tool (see database/tool/CorvanDbTool.h).
#include "database/tool/AllDatabases.h"
#include "database/tool/CorvanDbTool.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvan-db"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    corvan::db::RegisterAllDatabases();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int rc = corvan::db::RunCorvanDb(args, out, err);
    out.flush();
    err.flush();
    return rc;
}
