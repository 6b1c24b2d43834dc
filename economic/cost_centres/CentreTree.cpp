/*
 * Loads the register of centres into a tree of groups and centres and shows it in a QTreeWidget.
 * Carica reads all rows, makes the groups for the final codes KindOf knows, picks the top centres
 * and hangs the sub-centres below them by parent code. Mostra then builds the widget's items for
 * the kinds asked for and notes each item in its node, which CercaFinale relies on. Carica clears
 * the groups first, even if it then fails, so node pointers from an earlier load are no longer
 * valid.
 */
#include "economic/cost_centres/CentreTree.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "economic/cost_centres/CentreQueries.h"

#include <QCoreApplication>
#include <QHash>
#include <QTreeWidget>

namespace corvan::economic {

namespace {

struct Row {
    QString code, description, parent, finalCode;
    bool responsibility = false;
};

// Depth first: a centre is tested before its sub-centres, and the first match wins when a code
// stands in several branches.
TNodeCentro* Search(const std::vector<std::unique_ptr<TNodeCentro>>& centres, const QString& code)
{
    for (const auto& c : centres) {
        if (c->Code == code)
            return c.get();
        if (TNodeCentro* found = Search(c->Children, code))
            return found;
    }
    return nullptr;
}

// Sub-centres of `node` from the rows by parent; a code met again on the way down is not followed,
// so that a loop in the register ends.
void LoadChildren(TNodeCentro* node, const QHash<QString, QList<const Row*>>& byParent, QSet<QString>& path)
{
    // The path holds only the codes from the top centre down to this one. If A is the parent of B
    // and B of A, A gets B, and A is skipped below B. Removing the code at the end lets it appear
    // again in another branch.
    path.insert(node->Code);
    for (const Row* r : byParent.value(node->Code)) {
        if (path.contains(r->code))
            continue;
        LoadChildren(node->AggiungiFiglio(r->code, r->description, r->responsibility ? 1 : 0), byParent, path);
    }
    path.remove(node->Code);
}

QTreeWidgetItem* ShowCentre(QTreeWidgetItem* parent, TNodeCentro* c)
{
    auto* item = new QTreeWidgetItem(parent, {c->Code + QLatin1Char('-') + c->Description});
    // The code and the parent's code travel with the item, so they need not be cut out of its
    // text.
    item->setData(0, Qt::UserRole, c->Code);
    item->setData(0, Qt::UserRole + 1, c->ParentCode);
    c->Node = item;
    for (const auto& child : c->Children)
        ShowCentre(item, child.get());
    return item;
}

} // namespace

namespace {
TNodeCentro* Append(std::vector<std::unique_ptr<TNodeCentro>>& list, int kind, const QString& code, const QString& parentCode,
                    const QString& description, int responsibility)
{
    auto c = std::make_unique<TNodeCentro>();
    c->Kind = kind;
    c->Code = code;
    c->ParentCode = parentCode;
    c->Description = description;
    c->Responsibility = responsibility;
    list.push_back(std::move(c));
    // The list holds pointers to the centres, so the address returned stays valid when later
    // additions make the vector move its elements.
    return list.back().get();
}
} // namespace

TNodeCentro* TNodeCentro::AggiungiFiglio(const QString& code, const QString& description, int responsibility)
{
    // A sub-centre takes the kind of this node, whatever final code its own row has.
    return Append(Children, Kind, code, Code, description, responsibility);
}

TNodeCentro* TNodeFinal::AggiungiCentro(const QString& code, const QString& parentCode, const QString& description, int responsibility)
{
    // The parent code is passed in because a top centre is not always a root: one chosen by a
    // split may have a parent in the register.
    return Append(Centres, Kind, code, parentCode, description, responsibility);
}

// Only these two final codes have a group. "cds " gives 1; any other text, an empty one included,
// gives -1 and Carica passes it over.
int TTree::KindOf(const QString& finalCode)
{
    const QString c = finalCode.trimmed().toUpper();
    return c == QLatin1String("CDG") ? 0 : c == QLatin1String("CDS") ? 1 : -1;
}

QString TTree::CodeOf(int kind)
{
    static const char* codes[] = {"CDG", "CDS", "CDR", "CDC"};
    return kind >= 0 && kind < 4 ? QString::fromLatin1(codes[kind]) : QString();
}

QString TTree::NameOf(int kind)
{
    switch (kind) {
    case 0: return QCoreApplication::translate("corvan::economic::TTree", "Centri di Gestione");
    case 1: return QCoreApplication::translate("corvan::economic::TTree", "Centri di Spesa");
    case 2: return QCoreApplication::translate("corvan::economic::TTree", "Centri di Responsabilità");
    case 3: return QCoreApplication::translate("corvan::economic::TTree", "Centri di Costo");
    }
    return QString();
}

TNodeFinal* TTree::AggiungiFinale(int kind)
{
    auto g = std::make_unique<TNodeFinal>();
    g->Kind = kind;
    // The translated name is fixed here, so after a change of language the groups keep the old one
    // until Carica runs again.
    g->Name = NameOf(kind);
    m_groups.push_back(std::move(g));
    return m_groups.back().get();
}

// Looks through all the groups loaded, also those Mostra was not asked to show.
TNodeCentro* TTree::CercaCentro(const QString& code) const
{
    for (const auto& g : m_groups)
        if (TNodeCentro* c = Search(g->Centres, code))
            return c;
    return nullptr;
}

// Compares with the items noted by Mostra, so a group is found only once it has been shown.
TNodeFinal* TTree::CercaFinale(const QTreeWidgetItem* node) const
{
    for (const auto& g : m_groups)
        if (g->Node == node)
            return g.get();
    return nullptr;
}

bool TTree::Carica(TCVOraQuery* query, const QString& ownSplit, const QString& suffix, const QString& caption)
{
    m_groups.clear();
    // The suffix passes through ZorakSql too, so it may name SCHEMAZORAK. No values are bound to
    // this text, so the suffix must not need any. Its order of rows, if it gives one, is also the
    // order of the groups and centres.
    const QString sql = ZorakSql(QStringLiteral("SELECT CODCDC, DESCDC, TIPOCDC, PTRCFCENTRIDICOSTORICAVO, CODSES, TMSLOCK, IDRISORSARESP, "
                                                "CODCENTROPADRE, CODFINALCENTRO, INDCDR, CODLIVELLOIMP, DESCDCLN1, DESCDCLN2, VERSION "
                                                "FROM SCHEMAZORAK.CGCENTRODICOSTO") + suffix);
    if (!OpenWith(query, sql, {}, caption))
        return false;
    // The vector is filled in full before byParent takes the addresses of its rows; adding a row
    // after that could leave those pointers dangling.
    std::vector<Row> rows;
    for (query->first(); !query->eof(); query->next())
        rows.push_back({query->fieldByName(QStringLiteral("CODCDC"))->asString().trimmed(),
                        query->fieldByName(QStringLiteral("DESCDC"))->asString(),
                        query->fieldByName(QStringLiteral("CODCENTROPADRE"))->asString().trimmed(),
                        query->fieldByName(QStringLiteral("CODFINALCENTRO"))->asString().trimmed(),
                        query->fieldByName(QStringLiteral("INDCDR"))->asString().trimmed() == QLatin1String("S")});
    // The split's centres are compared with PTRCFCENTRIDICOSTORICAVO, not with this register's
    // CODCDC, so that link is kept for each centre. It must be read before the query is closed and
    // used again for the split.
    QHash<QString, QString> ownOf;
    for (query->first(); !query->eof(); query->next())
        ownOf.insert(query->fieldByName(QStringLiteral("CODCDC"))->asString().trimmed(),
                     query->fieldByName(QStringLiteral("PTRCFCENTRIDICOSTORICAVO"))->asString().trimmed());
    query->close();
    QSet<QString> ownCentres;
    if (!ownSplit.isEmpty())
        for (const QString& c : Column(query, QStringLiteral("SELECT CODCDC FROM CFDETTFINPERCDC WHERE IDFINPERCDC = :IDFINPERCDC"),
                                       {{QStringLiteral("IDFINPERCDC"), ownSplit.toLongLong()}}, caption))
            ownCentres.insert(c);

    QHash<QString, QList<const Row*>> byParent;
    QStringList finals;
    for (const Row& r : rows) {
        if (!r.parent.isEmpty())
            byParent[r.parent].append(&r);
        if (!finals.contains(r.finalCode))
            finals << r.finalCode;
    }
    for (const QString& f : finals) {
        const int kind = KindOf(f);
        if (kind < 0)
            continue;
        TNodeFinal* group = AggiungiFinale(kind);
        for (const Row& r : rows) {
            if (r.finalCode != f)
                continue;
            // Without a split the top centres are those with no parent. With one they are the
            // centres the split lists, at whatever level; their sub-centres come along even when
            // the split does not list them.
            const bool top = ownSplit.isEmpty() ? r.parent.isEmpty() : ownCentres.contains(ownOf.value(r.code));
            if (!top)
                continue;
            QSet<QString> path;
            LoadChildren(group->AggiungiCentro(r.code, r.parent, r.description, r.responsibility ? 1 : 0), byParent, path);
        }
    }
    return true;
}

void TTree::Mostra(QTreeWidget* view, const QSet<int>& kinds)
{
    // Repainting stays off until the tree is complete; a return added before the last line would
    // leave the view frozen.
    view->setUpdatesEnabled(false);
    view->clear();
    for (const auto& g : m_groups) {
        // clear() has deleted the old item, so a group that is not shown this time must not keep
        // its address.
        g->Node = nullptr;
        if (!kinds.contains(g->Kind))
            continue;
        auto* top = new QTreeWidgetItem(view, {g->Name});
        // The group's code stands in the same role as a centre's code, so a reader of the item
        // finds "CDG" or "CDS" there for a group.
        top->setData(0, Qt::UserRole, CodeOf(g->Kind));
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        top->setForeground(0, QColor(Qt::darkCyan));
        g->Node = top;
        for (const auto& c : g->Centres)
            ShowCentre(top, c.get());
    }
    // centres: navy when responsible for a budget, teal otherwise
    for (const auto& g : m_groups)
        for (const auto& c : g->Centres) {
            std::vector<TNodeCentro*> stack{c.get()};
            while (!stack.empty()) {
                TNodeCentro* n = stack.back();
                stack.pop_back();
                if (n->Node)
                    n->Node->setForeground(0, n->Responsibility ? QColor(Qt::darkBlue) : QColor(Qt::darkCyan));
                for (const auto& child : n->Children)
                    stack.push_back(child.get());
            }
        }
    view->setUpdatesEnabled(true);
}

} // namespace corvan::economic
