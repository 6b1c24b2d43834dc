#pragma once
// TFormControlloQuad: The totals of a variation that does not balance, by chapter, cost centre and programme.

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVDBTreeView;
}
}

namespace corvan::budget {

class TFormControlloQuad : public QDialog {
    Q_OBJECT
public:
    explicit TFormControlloQuad(QWidget* parent = nullptr);
    ~TFormControlloQuad() override;

    // kind 11 (plan) or 12 (budget)
    static int ShowForm(int kind);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormControlloQuad&)>;
    static Driver SetDriver(Driver driver);

    // Opens the balance queries of the kind and builds the trees on them.
    void Prepare(int kind);
    // A node of the first tree chosen: the totals show every cost-centre and programme row of the
    // variation, a chapter only its own.
    void TreeQuadraturaChange(QTreeWidgetItem* node);

    QLabel *LblQuadratura = nullptr, *LblCdc = nullptr, *LblPrg = nullptr;
    controls::TCVDBTreeView *TreeQuadratura = nullptr, *TreeCdc = nullptr, *TreePrg = nullptr;
    QPushButton* BtnChiudi = nullptr;

    void done(int result) override;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    void buildLevels();
    void filterDetails(const QString& chapter);
    void closeQueries();

    int m_kind = 0;
    TCVOraQuery *m_tot = nullptr, *m_cap = nullptr, *m_cdc = nullptr, *m_prg = nullptr;
};

} // namespace corvan::budget
