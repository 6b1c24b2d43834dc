#pragma once
// The rights of one user or of one group's profile on the items of the menu.

#include <QString>
#include <QVector>

namespace corvan {

class TFormDlgPermessi {
public:
    enum class Mode { User, Group };
    struct Change {
        QString itemId;
        QString rights;
        bool leaf = false;
    };

    TFormDlgPermessi(Mode mode, qint64 ownerId)
        : m_mode(mode), m_owner(ownerId) { }

    // Checks that the logged-in user may open the rights (the view function answers); false when refused.
    bool AggiornaMenu(QString* viewName = nullptr);
    // One write: the item id made of even length, the rights, the session code.
    bool Modifica(const QString& function, const QString& itemId, const QString& rights);
    // Nodes first, then leaves; stops at the first refusal. True when every change was written.
    bool Applica(const QVector<Change>& changes);

    // A clicked node's rights: its first character and nineteen "1", or twenty "0".
    static QString NormaliseNodeRights(const QString& rights);

private:
    Mode m_mode;
    qint64 m_owner;
};

} // namespace corvan
