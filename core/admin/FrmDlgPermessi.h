#pragma once
// "Permessi": the rights of one user, or of one group's profile, on the items of the menu. The whole
// menu is a tree of nodes with the selected node's leaves in a list; "Proprietà" changes the rights
// string of the node or leaf picked last and marks it changed; "Applica" sends the changed strings,
// nodes first, and stops at the first refusal.

#include "core/menu/DBMenu.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvan {

// The properties of one node or leaf: positions 1 to 7 and 11 to 20 of its rights string.
class TFormDlgProprieta : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgProprieta(QWidget* parent = nullptr);

    // The caption of a leaf ("Impegni", "Liquidazioni", "Mandati" rename the first special right);
    // empty for a node.
    void Load(const QString& rights, const QString& description, const QString& leafCaption, const QString& group,
        const QString& user);
    // The string with the boxes applied (positions 8 to 10 as they were).
    QString Rights() const;
    // "Applica": the result is Accepted.
    void Applica();

    QCheckBox* Box(int position) const; // 1..7
    QListWidget* Speciali() const { return m_speciali; }

private:
    QString m_rights;
    QVector<QCheckBox*> m_boxes;
    QListWidget* m_speciali = nullptr;
    QLabel *m_descr = nullptr, *m_group = nullptr, *m_user = nullptr;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

class TFormDlgPermessi : public QDialog {
    Q_OBJECT
public:
    enum class Mode { User, Group };
    // A change to send: for the calls made without the dialog's menu model.
    struct Change {
        QString itemId;
        QString rights;
        bool leaf = false;
    };

    TFormDlgPermessi(Mode mode, qint64 ownerId, QWidget* parent = nullptr);
    ~TFormDlgPermessi() override;

    // The opening of the rights of a user or of a group's profile: false (and nothing shown) when
    // the rights cannot be read.
    static bool Execute(Mode mode, qint64 ownerId, QWidget* parent = nullptr);

    // Asks the server for the view of the owner's rights and, when asked, builds the menu model and
    // the tree from it. False when refused (the diagnostics have been shown).
    bool AggiornaMenu(bool buildTree = true, QString* viewName = nullptr);
    // One write: the owner, the item id made of even length, the rights, the session code.
    bool Modifica(const QString& function, const QString& itemId, const QString& rights);
    // Sends the items whose changed mark is set; on full success reloads and closes with OK.
    bool Applica();
    // Nodes first, then leaves; stops at the first refusal. True when every change was written.
    bool Applica(const QVector<Change>& changes);

    // A clicked node's rights: its first character and nineteen "1", or twenty "0".
    static QString NormaliseNodeRights(const QString& rights);

    // What the clicks do: a node fills the list and becomes the target, a list item makes its leaf
    // the target.
    void ClickNode(QTreeWidgetItem* treeNode);
    void ClickLeaf(QTreeWidgetItem* listItem);
    bool SelectNode(qint64 menuId);
    bool SelectLeaf(const QString& caption);
    // Opens the properties of the target; true when they were applied.
    bool Proprieta();

    TDBMenu* Menu() const { return m_menu.get(); }
    TItemMenu* TargetNode() const { return m_node; }
    TItemLeaf* TargetLeaf() const { return m_leafTarget ? m_leaf : nullptr; }
    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidget* List() const { return m_list; }
    QString OwnerName() const { return m_ownerName; }

private:
    void readOwner();

    Mode m_mode;
    qint64 m_owner;
    QString m_ownerName;  // DESUTENTE or DESGRUTENTI
    QString m_groupName;  // the group shown in the properties
    std::unique_ptr<TDBMenu> m_menu;
    TItemMenu* m_node = nullptr;
    TItemLeaf* m_leaf = nullptr;
    bool m_leafTarget = false;
    QTreeWidget* m_tree = nullptr;
    QTreeWidget* m_list = nullptr;
};

} // namespace corvan
