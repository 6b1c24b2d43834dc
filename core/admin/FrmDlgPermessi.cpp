#include "core/admin/FrmDlgPermessi.h"

#include "core/admin/AdminSupport.h"

namespace corvan {

bool TFormDlgPermessi::AggiornaMenu(QString* viewName)
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return false;
    QStringList args { QString::number(m_owner), GetSessionCode(), QStringLiteral("?") };
    const QString fn = m_mode == Mode::User ? QStringLiteral("fnVwCFMenuNodiPer") : QStringLiteral("fnVwCFMenuNodiProf");
    if (!CallStoredFunction(*proc, QStringLiteral("pkContSecurity"), fn, args))
        return false;
    if (viewName)
        *viewName = args.at(2);
    return !args.at(2).isEmpty();
}

bool TFormDlgPermessi::Modifica(const QString& function, const QString& itemId, const QString& rights)
{
    TCVStoredProc* proc = AdminStoredProc();
    if (!proc)
        return false;
    QStringList args { QString::number(m_owner), MenuIdForCall(itemId), rights, GetSessionCode() };
    return CallStoredFunction(*proc, QStringLiteral("pkContSecurity"), function, args);
}

bool TFormDlgPermessi::Applica(const QVector<Change>& changes)
{
    const bool user = m_mode == Mode::User;
    for (int pass = 0; pass < 2; ++pass)
        for (const Change& c : changes) {
            if (c.leaf != (pass == 1))
                continue;
            const QString fn = user ? (c.leaf ? QStringLiteral("fnCFPermessiUpdRwTree") : QStringLiteral("fnCFPermessiUpdFwTree"))
                                    : (c.leaf ? QStringLiteral("fnCFProfiliUpdRwTree") : QStringLiteral("fnCFProfiliUpdFwTree"));
            if (!Modifica(fn, c.itemId, c.rights))
                return false;
        }
    return true;
}

QString TFormDlgPermessi::NormaliseNodeRights(const QString& rights)
{
    if (rights.isEmpty() || rights.at(0) == QLatin1Char('0'))
        return QString(20, QLatin1Char('0'));
    return rights.left(1) + QString(19, QLatin1Char('1'));
}

} // namespace corvan
