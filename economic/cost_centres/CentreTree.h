#pragma once
// The sibling product's centres as a tree built in memory: groups by final-centre kind ("CDG",
// "CDS", ...) holding their top centres, each with its sub-centres to any depth. Rebuilt from
// scratch on every load; shown in a tree view whose nodes keep the code and the parent's code.

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace corvan {
class TCVOraQuery;
}

namespace corvan::economic {

class TNodeCentro {
public:
    QTreeWidgetItem* Node = nullptr;
    int Kind = 0;
    QString Code, ParentCode, Description;
    int Responsibility = 0;
    std::vector<std::unique_ptr<TNodeCentro>> Children;

    TNodeCentro* AggiungiFiglio(const QString& code, const QString& description, int responsibility);
};

class TNodeFinal {
public:
    QTreeWidgetItem* Node = nullptr;
    int Kind = 0;
    QString Name;
    int Responsibility = 0;
    std::vector<std::unique_ptr<TNodeCentro>> Centres;

    TNodeCentro* AggiungiCentro(const QString& code, const QString& parentCode, const QString& description, int responsibility);
};

class TTree {
public:
    // The kind's number of a final-centre code (-1 when it has no group) and its code and name.
    static int KindOf(const QString& finalCode);
    static QString CodeOf(int kind);
    static QString NameOf(int kind);

    TNodeFinal* AggiungiFinale(int kind);
    TNodeCentro* CercaCentro(const QString& code) const;
    TNodeFinal* CercaFinale(const QTreeWidgetItem* node) const;
    // The groups with their top centres: the roots, or (ownSplit not empty) the centres at any level
    // that stand for a centre of that own split; each with its whole subtree. `suffix` orders them.
    bool Carica(TCVOraQuery* query, const QString& ownSplit, const QString& suffix, const QString& caption);
    // The groups of the kinds given, with their centres (caption code "-" description).
    void Mostra(QTreeWidget* view, const QSet<int>& kinds);

    const std::vector<std::unique_ptr<TNodeFinal>>& Groups() const { return m_groups; }

private:
    std::vector<std::unique_ptr<TNodeFinal>> m_groups;
};

} // namespace corvan::economic
