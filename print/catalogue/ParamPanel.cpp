/*
 * Lets the user fill in the parameters of a report through a check list and one visible editor at
 * a time. The host sets the definition, calls Reset for a new report and RiempiLista to build the
 * lines. An edit then runs from the editor's signal to valueEdited, which stores the value in the
 * current record, rewrites its line and calls the host's AggiornaComandi. The methods share
 * m_current, an index into the parameters and not a line number, and m_loading, which silences the
 * signals while code fills the widgets. ParametriCompleti and ComponiValoriParametri read the
 * resulting values and check marks.
 */
#include "print/catalogue/ParamPanel.h"
#include "core/controls/Captions.h"

#include "values/Formats.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "print/catalogue/CatalogueContext.h"
#include "print/catalogue/CatalogueQuery.h"
#include "print/catalogue/PkPagStampe.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::catalogue {
namespace {

// Makes one editor's container and hands its row layout back through the pointer. It starts
// hidden, since MostraEditorParametro shows just the container that fits the parameter's type.
QWidget* Panel(const char* name, QWidget* parent, QHBoxLayout** layout)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    *layout = new QHBoxLayout(p);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    p->hide();
    return p;
}

// Both types share one editor. They differ later in the SQL, where an LKPN value is written as a
// number and an LKPS value as quoted text.
bool IsLookup(const QString& type)
{
    return type == QLatin1String("LKPN") || type == QLatin1String("LKPS");
}

} // namespace

TParamPanel::TParamPanel(QWidget* parent)
    : QWidget(parent)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* editRow = new QHBoxLayout;
    LblValore = TrCaption(new QLabel(this), QT_TR_NOOP("Valore"), tr);
    LblValore->setObjectName(QStringLiteral("LblValore"));
    LblValore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblValore->setMinimumWidth(90);
    editRow->addWidget(LblValore);
    AreaEditor = new QWidget(this);
    AreaEditor->setObjectName(QStringLiteral("AreaEditor"));
    auto* area = new QHBoxLayout(AreaEditor);
    area->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* l = nullptr;

    PText = Panel("PText", AreaEditor, &l);
    EdtText = new QLineEdit(PText);
    EdtText->setObjectName(QStringLiteral("EdtText"));
    cmbText = new QComboBox(PText);
    cmbText->setObjectName(QStringLiteral("cmbText"));
    // The position of an entry is what gets stored as matchMode (0 exact, 1 start, 2 part), so
    // changing the order would change the meaning of stored modes.
    cmbText->addItems({ tr("Valore Esatto"), tr("Inizio del Campo"), tr("Parte del Campo") });
    l->addWidget(EdtText, 1);
    l->addWidget(cmbText);
    area->addWidget(PText);

    PData = Panel("PData", AreaEditor, &l);
    DTPData = new controls::TCVDBDateTime(PData);
    DTPData->setObjectName(QStringLiteral("DTPData"));
    l->addWidget(DTPData);
    l->addStretch();
    area->addWidget(PData);

    PSesso = Panel("PSesso", AreaEditor, &l);
    CmbSesso = new QComboBox(PSesso);
    CmbSesso->setObjectName(QStringLiteral("CmbSesso"));
    // The position counts here too: index 0 is stored as "M" and index 1 as "F", whatever the
    // translated captions say.
    CmbSesso->addItems({ tr("Maschile"), tr("Femminile") });
    l->addWidget(CmbSesso);
    l->addStretch();
    area->addWidget(PSesso);

    PIntero = Panel("PIntero", AreaEditor, &l);
    EdtInt = new QLineEdit(PIntero);
    EdtInt->setObjectName(QStringLiteral("EdtInt"));
    l->addWidget(EdtInt);
    area->addWidget(PIntero);

    PImporto = Panel("PImporto", AreaEditor, &l);
    EdtImporto = new controls::TCVCurrencyEdit(PImporto);
    EdtImporto->setObjectName(QStringLiteral("EdtImporto"));
    EdtImporto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(EdtImporto);
    area->addWidget(PImporto);

    PLkpLocal = Panel("PLkpLocal", AreaEditor, &l);
    EdtLkpLocal = new QLineEdit(PLkpLocal);
    EdtLkpLocal->setObjectName(QStringLiteral("EdtLkpLocal"));
    wwLkpLocal = new QComboBox(PLkpLocal);
    wwLkpLocal->setObjectName(QStringLiteral("wwLkpLocal"));
    l->addWidget(EdtLkpLocal, 1);
    l->addWidget(wwLkpLocal, 1);
    area->addWidget(PLkpLocal);
    editRow->addWidget(AreaEditor, 1);
    root->addLayout(editRow);

    auto* nav = new QHBoxLayout;
    btnPrec = TrCaption(new QPushButton(this), QT_TR_NOOP("Prec."), tr);
    btnPrec->setObjectName(QStringLiteral("btnPrec"));
    btnSucc = TrCaption(new QPushButton(this), QT_TR_NOOP("Succ."), tr);
    btnSucc->setObjectName(QStringLiteral("btnSucc"));
    btnPrec->setEnabled(false);
    btnSucc->setEnabled(false);
    nav->addStretch();
    nav->addWidget(btnPrec);
    nav->addWidget(btnSucc);
    root->addLayout(nav);

    LBParam = new QListWidget(this);
    LBParam->setObjectName(QStringLiteral("LBParam"));
    root->addWidget(LBParam, 1);
    // Editor and label stay hidden until RiempiLista has put at least one line in the list.
    AreaEditor->hide();
    LblValore->hide();

    // The filter sits on the editors themselves because the one with the focus receives Return
    // first.
    for (QWidget* w : std::initializer_list<QWidget*> { EdtText, cmbText, DTPData, CmbSesso, EdtInt, EdtImporto, EdtLkpLocal, wwLkpLocal })
        w->installEventFilter(this);

    connect(btnPrec, &QPushButton::clicked, this, [this] { btnPrecClick(); });
    connect(btnSucc, &QPushButton::clicked, this, [this] { btnSuccClick(); });
    connect(LBParam, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { lineClicked(LBParam->row(it)); });
    // itemChanged also fires when code sets a line's text, flags or check mark. Without the
    // m_loading test, filling the list would look like the user ticking and unticking lines.
    connect(LBParam, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (!m_loading)
            checkClicked(it);
    });
    // EdtTextChange: kept in upper case
    connect(EdtText, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited fires for typing only, so the setText below does not call this handler again.
        // setText moves the cursor to the end, hence its position is saved and put back, which
        // lets the user type in the middle of a word.
        const QString up = t.toUpper();
        if (up != t) {
            const int pos = EdtText->cursorPosition();
            EdtText->setText(up);
            EdtText->setCursorPosition(pos);
        }
    });
    // The value is put in upper case here as well, so what is stored does not depend on which of
    // the two handlers runs first. Text ticks the line and an empty field unticks it.
    connect(EdtText, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_loading)
            valueEdited(t.toUpper(), t.toUpper(), t.isEmpty() ? 0 : 1);
    });
    // The mode alters neither the value nor the check mark, so the line and the host's commands
    // need no update.
    connect(cmbText, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_loading)
            return;
        if (TParamRecord* p = current())
            p->matchMode = i;
    });
    connect(EdtInt, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_loading)
            valueEdited(t, t, t.isEmpty() ? 0 : 1);
    });
    // An empty date is stored as an empty string, which unticks the line and counts as a missing
    // value in ParametriCompleti.
    connect(DTPData, &QDateEdit::dateChanged, this, [this] {
        if (m_loading)
            return;
        const QString t = DTPData->IsEmpty() ? QString() : FormatDate(DTPData->Date());
        valueEdited(t, t, t.isEmpty() ? 0 : 1);
    });
    // The letter is stored and the caption shown. The -1 leaves the check mark to the user,
    // because this combo has no empty choice that could untick the line.
    connect(CmbSesso, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_loading)
            valueEdited(i == 0 ? QStringLiteral("M") : QStringLiteral("F"), CmbSesso->currentText(), -1);
    });
    connect(EdtImporto, &QLineEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        // The euro sign goes only into the text of the line; the stored value stays a bare amount,
        // since the SQL expansion refuses any character that is not part of a number.
        const QString t = EdtImporto->GetText();
        valueEdited(t, EuroSign + QLatin1Char(' ') + t, -1);
    });
    connect(EdtLkpLocal, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_loading)
            valueEdited(t, t, -1);
    });
    // activated fires only when the user picks an entry, not when code sets the index. The key
    // kept as item data becomes the value and the entry's text goes to displayText; the blank
    // entry empties both.
    connect(wwLkpLocal, &QComboBox::activated, this, [this](int i) {
        TParamRecord* p = current();
        if (m_loading || !p)
            return;
        const QString value = wwLkpLocal->itemData(i).toString();
        p->displayText = value.isEmpty() ? QString() : wwLkpLocal->itemText(i);
        valueEdited(value, value, -1);
    });
}

void TParamPanel::SetDefinizione(DefinizioneReport* definition)
{
    m_def = definition;
}

TParamRecord* TParamPanel::current()
{
    // Gives null without a definition, before the first selection (-1) or when the index no longer
    // fits, so callers test the pointer instead of the index. It points into the params vector and
    // must not be kept while that changes.
    if (!m_def || m_current < 0 || m_current >= int(m_def->params.size()))
        return nullptr;
    return &m_def->params[size_t(m_current)];
}

void TParamPanel::Reset()
{
    // Line numbers start again with each report, so an old number could match by chance and leave
    // the previous report's choices in the combo.
    m_lookupLine = -1;
    m_loading = true;
    LBParam->clear();
    m_loading = false;
    m_current = -1;
    if (m_def)
        for (TParamRecord& p : m_def->params) {
            // ENTE keeps its value because the panel has no editor for that type: once emptied
            // here, the user could not enter it again.
            if (p.type != QLatin1String("ENTE"))
                p.value.clear();
            p.displayText.clear();
        }
    hideEditors();
    AreaEditor->hide();
    LblValore->hide();
    setNavigation();
}

void TParamPanel::RiempiLista()
{
    m_loading = true;
    LBParam->clear();
    m_current = -1;
    if (m_def) {
        const QStringList lines = RigheParametri(m_def->params);
        for (const QString& line : lines) {
            auto* it = new QListWidgetItem(line, LBParam);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            // Qt draws a check box only for an item that has a check state, so it is set even
            // though unticked is the starting state.
            it->setCheckState(Qt::Unchecked);
        }
        // This needs the finished list, since p.line is the position of an item in it.
        for (const TParamRecord& p : m_def->params)
            // a mandatory repeat makes the line it shares mandatory too
            if (p.mandatory && p.line >= 0 && p.line < LBParam->count()) {
                QListWidgetItem* it = LBParam->item(p.line);
                it->setCheckState(Qt::Checked);
                // the user cannot clear a mandatory parameter
                it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
            }
    }
    m_loading = false;
    // With no parameters m_current stays -1, which turns both navigation buttons off.
    if (!m_def || m_def->params.empty()) {
        setNavigation();
        return;
    }
    // The search starts from the last index as fallback. With shown flags no, yes, yes the result
    // is 1; with three parameters and none shown it is 2, and then no editor is opened.
    int first = int(m_def->params.size()) - 1;
    for (int i = 0; i < int(m_def->params.size()); ++i)
        if (m_def->params[size_t(i)].shown) {
            first = i;
            break;
        }
    m_current = first;
    if (m_def->params[size_t(first)].shown) {
        // Selecting the row by code does not emit itemClicked, so the editor has to be opened by a
        // call of its own.
        LBParam->setCurrentRow(m_def->params[size_t(first)].line);
        MostraEditorParametro(first);
    }
    setNavigation();
    if (LBParam->count() > 0) {
        AreaEditor->show();
        LblValore->show();
    }
}

void TParamPanel::setNavigation()
{
    const int n = LBParam->count();
    const TParamRecord* p = (m_def && m_current >= 0 && m_current < int(m_def->params.size())) ? &m_def->params[size_t(m_current)] : nullptr;
    const int i = p ? p->line : -1;
    btnPrec->setEnabled(n > 0 && i > 0);
    btnSucc->setEnabled(n > 0 && i >= 0 && i < n - 1);
}

void TParamPanel::hideEditors()
{
    for (QWidget* w : { PText, PData, PSesso, PIntero, PImporto, PLkpLocal })
        w->hide();
}

void TParamPanel::MostraEditorParametro(int index)
{
    if (!m_def || index < 0 || index >= int(m_def->params.size()))
        return;
    // The index moves before anything else, because setNavigation and every later edit work on the
    // current parameter.
    m_current = index;
    setNavigation();
    hideEditors();
    TParamRecord& p = m_def->params[size_t(index)];
    LblValore->setText(p.caption);
    bool writeSex = false;
    // From here the editors are filled from the record. Unmuted, their change signals would write
    // the value back and alter the line's check mark.
    m_loading = true;
    if (p.type == QLatin1String("TXT")) {
        PText->show();
        EdtText->setText(p.value);
        cmbText->setCurrentIndex(qBound(0, p.matchMode, 2));
        EdtText->setFocus();
    } else if (p.type == QLatin1String("INT")) {
        PIntero->show();
        EdtInt->setText(p.value);
        EdtInt->setFocus();
    } else if (p.type.startsWith(QLatin1String("DTA"))) {
        // The prefix covers DTA, DTAO and DTAS, the three kinds the SQL expansion writes as dates.
        PData->show();
        const auto d = ParseDate(p.value);
        // A value that is empty or not a date gives a null QDate, which empties the field instead
        // of showing an old date.
        DTPData->SetDate(d ? *d : QDate());
        DTPData->setFocus();
    } else if (p.type == QLatin1String("SEX")) {
        PSesso->show();
        CmbSesso->setCurrentIndex(p.value == QLatin1String("F") ? 1 : 0);
        // what the combo shows is what is sent
        writeSex = p.value.isEmpty();
        CmbSesso->setFocus();
    } else if (p.type == QLatin1String("IMP")) {
        PImporto->show();
        EdtImporto->SetText(p.value.isEmpty() ? QStringLiteral("0") : p.value);
        EdtImporto->setFocus();
    } else if (IsLookup(p.type)) {
        PLkpLocal->show();
        m_typing = false;
        bool filled = wwLkpLocal->count() > 0;
        // The choices are kept while the same look-up line stays the last one shown, so returning
        // to it from a text or date line runs no query. Moving to another look-up line loads the
        // combo again.
        if (m_lookupLine != p.line) {
            filled = !p.lookup.noLookup && CaricaLookupParametro(wwLkpLocal, index);
        }
        // Without choices the plain field takes the combo's place, so the value can still be typed
        // by hand.
        wwLkpLocal->setVisible(filled);
        EdtLkpLocal->setVisible(!filled);
        EdtLkpLocal->setText(p.value);
        // A stored value that is not among the choices falls back to entry 0, the blank one.
        const int at = wwLkpLocal->findData(p.value);
        wwLkpLocal->setCurrentIndex(at >= 0 ? at : 0);
        m_lookupLine = p.line;
        (filled ? static_cast<QWidget*>(wwLkpLocal) : EdtLkpLocal)->setFocus();
    }
    m_loading = false;
    // This waits until m_loading is cleared because valueEdited sets and clears the same flag
    // itself; a call further up would end the silence too early.
    if (writeSex)
        valueEdited(QStringLiteral("M"), CmbSesso->currentText(), -1);
}

bool TParamPanel::CaricaLookupParametro(QComboBox* combo, int index)
{
    // Emptied before any check, so that each failure below leaves no choices of another parameter
    // behind.
    combo->clear();
    if (!m_def || index < 0 || index >= int(m_def->params.size()))
        return false;
    const TParamRecord& p = m_def->params[size_t(index)];
    // the layout blocks of the look-up's columns are not SQL: they are cut like a report's
    const EspansioneSQL e = EspandiSQL(p.lookup.report.notSql, QString(), QStringLiteral("0"), QStringLiteral("N"), false);
    // Only 1 means that a statement was built. The look-up is expanded with no values and in mode
    // "N", which keeps its first column.
    if (e.result != 1)
        return false;
    const CatalogueRows rows = RunCatalogueQuery(CatalogueDatabase(), e.sql);
    if (!rows.ok)
        return false;
    // The names are compared in upper case, and rows.columns has to hold them that way. Without
    // the value column a choice would have no key to store, so the load fails.
    const int valueCol = int(rows.columns.indexOf(p.lookup.valueField.toUpper()));
    if (valueCol < 0)
        return false;
    // The display column leads and the others follow in query order. For columns ID, NAME, AREA
    // with NAME as display field, the row 7, Sales, North reads "Sales - 7 - North".
    QList<int> shown;
    const int display = int(rows.columns.indexOf(p.lookup.displayField.toUpper()));
    if (display >= 0)
        shown << display;
    for (int i = 0; i < rows.columns.size(); ++i)
        if (i != display)
            shown << i;
    // The blank first entry lets the user choose no value, and MostraEditorParametro relies on it
    // at index 0. It also means that a query without rows still succeeds, with this entry alone.
    combo->addItem(QString(), QString());
    for (const QVariantList& r : rows.rows) {
        QStringList texts;
        for (int c : shown)
            texts << r.value(c).toString();
        combo->addItem(texts.join(QStringLiteral(" - ")), r.value(valueCol).toString());
    }
    return true;
}

void TParamPanel::valueEdited(const QString& value, const QString& shown, int check)
{
    TParamRecord* p = current();
    if (!p)
        return;
    // Stored before the host is called, since its AggiornaComandi may ask ParametriCompleti and
    // must find the new value.
    p->value = value;
    if (QListWidgetItem* it = (p->line >= 0 && p->line < LBParam->count()) ? LBParam->item(p->line) : nullptr) {
        // Changing the text or the mark emits itemChanged, which would otherwise come back through
        // checkClicked.
        m_loading = true;
        it->setText(p->caption + QStringLiteral(" = ") + shown);
        // A mandatory line has lost its checkable flag and so stays ticked when its value is
        // emptied; ParametriCompleti then reports it as incomplete.
        if (check >= 0 && (it->flags() & Qt::ItemIsUserCheckable))
            it->setCheckState(check ? Qt::Checked : Qt::Unchecked);
        m_loading = false;
    }
    // The host may leave the callback unset, and calling an empty std::function throws.
    if (AggiornaComandi)
        AggiornaComandi();
}

void TParamPanel::btnPrecClick()
{
    if (!m_def || m_current < 0)
        return;
    // Parameters that are not shown are stepped over: from index 3 with only 0 and 3 shown, the
    // loop passes 2 and 1 and stops at 0. The bound is tested before the element is read.
    int i = m_current;
    do
        --i;
    while (i > 0 && !m_def->params[size_t(i)].shown);
    // The loop steps before it tests, so a start at 0 leaves -1 here, which must not be used as an
    // index.
    i = qMax(0, i);
    m_current = i;
    if (m_def->params[size_t(i)].shown) {
        LBParam->setCurrentRow(m_def->params[size_t(i)].line);
        MostraEditorParametro(i);
    } else {
        setNavigation();
    }
}

void TParamPanel::btnSuccClick()
{
    if (!m_def || m_current < 0)
        return;
    const int last = int(m_def->params.size()) - 1;
    // The mirror of btnPrecClick: i < last is tested first, so the loop never reads beyond the
    // last parameter.
    int i = m_current;
    do
        ++i;
    while (i < last && !m_def->params[size_t(i)].shown);
    // Started on the last parameter, the loop ends one past it; this brings it back into range.
    i = qMin(last, i);
    m_current = i;
    if (m_def->params[size_t(i)].shown) {
        LBParam->setCurrentRow(m_def->params[size_t(i)].line);
        MostraEditorParametro(i);
    } else {
        setNavigation();
    }
}

void TParamPanel::lineClicked(int line)
{
    if (!m_def)
        return;
    // Parameters that are not shown are passed over even when they share the line, so the click
    // opens the editor of the one the line stands for. If two shown ones had the same line, the
    // later would win.
    for (int i = int(m_def->params.size()) - 1; i >= 0; --i)
        if (m_def->params[size_t(i)].shown && m_def->params[size_t(i)].line == line) {
            MostraEditorParametro(i);
            return;
        }
}

void TParamPanel::checkClicked(QListWidgetItem* it)
{
    // Runs for ticking as well as unticking, because ticking a line with no value makes the
    // parameters incomplete.
    if (AggiornaComandi)
        AggiornaComandi();
    if (!it || it->checkState() == Qt::Checked)
        return;
    // the editor emptied is the one of the line unticked
    const int line = LBParam->row(it);
    // The user can untick a line other than the current one. Its editor is opened first, because
    // the clearing below acts on whichever container is not hidden and reaches the record through
    // that editor's change signal.
    if (!current() || current()->line != line) {
        if (LBParam->currentRow() != line)
            LBParam->setCurrentRow(line);
        lineClicked(line);
    }
    // an unticked line forgets its value
    if (!PText->isHidden())
        EdtText->clear();
    else if (!PIntero->isHidden())
        EdtInt->clear();
    else if (!PData->isHidden())
        DTPData->SetDate(QDate());
    else if (!PImporto->isHidden())
        EdtImporto->SetText(QStringLiteral("0"));
}

bool TParamPanel::ParametriCompleti() const
{
    if (!m_def)
        return true;
    for (const TParamRecord& p : m_def->params) {
        // Parameters without a line of their own are not checked, as the user has no way to fill
        // them in.
        if (!p.shown || p.line < 0 || p.line >= LBParam->count())
            continue;
        // An unticked line may stay empty; only a ticked one demands a value.
        if (LBParam->item(p.line)->checkState() == Qt::Checked && p.value.isEmpty())
            return false;
    }
    return true;
}

QString TParamPanel::ComponiValoriParametri()
{
    if (!m_def)
        return QStringLiteral("§");
    // The marks are collected by line, so parameters that share a line also share its mark; entry
    // i belongs to line i of the list.
    std::vector<bool> checked;
    for (int i = 0; i < LBParam->count(); ++i)
        checked.push_back(LBParam->item(i)->checkState() == Qt::Checked);
    // The namespace is needed: the plain name would find this method, which hides the free
    // function.
    return catalogue::ComponiValoriParametri(m_def->params, m_def->metaSlots, checked);
}

QStringList TParamPanel::RigheLista() const
{
    QStringList l;
    for (int i = 0; i < LBParam->count(); ++i)
        l << LBParam->item(i)->text();
    return l;
}

bool TParamPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Return moves to the next parameter. It is swallowed even on the last line, so that
            // it cannot reach a default button of the surrounding dialog.
            if (btnSucc->isEnabled())
                btnSuccClick();
            return true;
        }
        if (watched == wwLkpLocal)
            m_typing = true;
    } else if (event->type() == QEvent::FocusOut && watched == wwLkpLocal) {
        m_typing = false;
    }
    // Other keys and events go on to the editor, since the base class filters nothing out.
    return QWidget::eventFilter(watched, event);
}


void TParamPanel::retranslateUi() { RetranslateCaptions(this); }

void TParamPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

} // namespace corvan::catalogue
