#pragma once
// What tells the recording of payments (TFormGestPagS, TFormDlgPagamento) from the recording of
// collections (TFormGestIncE, TFormDlgIncasso): the names of their queries, columns and stored
// functions and the texts they show. The texts are sources of the translation context `context`.

namespace corvan::treasury {

struct CashColumn {
    const char* field;
    const char* title; // of "corvan::ColumnTitles"
};

struct CashFormKind {
    const char* context;  // "TFormGestPagS"
    const char* formName; // object name of the form: "FormGestPagS"
    const char* dialogName;

    // stored functions
    const char* package; // pkGestSpeseMand
    const char* entity;  // CFDettMandPag
    const char* bulkIns; // fnPagamentiIns
    const char* bulkDel;

    // queries of the form and their sources: look-up of the listed orders, grid of the details, the
    // movements of the current detail
    const char* lookupName;
    const char* lookupSourceName;
    const char* lookupSql;
    const char* gridName;
    const char* gridSourceName;
    const char* gridSql;
    const char* singleName;
    const char* singleSourceName;
    const char* singleSql;

    // columns
    const char* key;          // IDMAND
    const char* num;          // NUMDETTMAND
    const char* movementKey;  // IDDETTMANDPAG
    const char* number;       // NUMMAND
    const char* orderDate;    // DTAMAND
    const char* date;         // DTAPAG
    const char* amount;       // IMPPAG
    const char* detailAmount; // IMPDETTMAND
    const char* movements;    // CFDETTMANDPAG, for the search on movement dates
    CashColumn grid[7];       // after the expand button
    CashColumn inner[3];      // of the movements
    CashColumn single[3];     // of the dialog's grid

    // texts of the form
    const char* insertGroup;      // " Inserimento Pagamenti "
    const char* insertText;       // what the bulk insertion takes
    const char* movementDate;     // "Pagati il  "
    const char* movementDateHint; // the text beside it
    const char* ordersGroup;      // "Mandati"
    const char* fromNumber;       // "Da Numero"
    const char* toNumber;         // "A numero"
    const char* periodGroup;      // " Periodo  "
    const char* from;             // "Dal "
    const char* to;               // "Al "
    const char* deleteGroup;      // " Cancellazione Pagamenti "
    const char* detailPage;       // "Dettaglio"
    const char* searchGroup;      // the search group's title
    const char* states[4];        // "Pagati", "Parziali", "Non pagati", "Tutti"
    const char* searchOrders;     // the group of the order range of the search
    const char* searchPeriod;     // " Periodo "
    const char* movementPeriod;   // " Periodo del pagamento "
    const char* gridHint;         // the hint of the grid
    const char* doubleClickLine;  // "\"Doppio Click\" sulla griglia per modificare i dati del pagamento"
    const char* badRange;         // "I dati inseriti non sono corretti"
    const char* badRangeCaption;  // empty: the form's caption
    int badRangeButtons;
    const char* insertDone; // "Inserimento Completato"
    const char* deleteDone; // "Cancellazione Completato"
    int doneButtons;

    // texts of the dialog
    const char* dialogCaption; // "Dettagli pagamenti"
    const char* orderBox;      // " Mandato "
    const char* numberLabel;   // "Numero"
    const char* listLabel;     // "Distinta N°"
    const char* partyLabel;    // "Creditore"
    const char* doneLabel;     // "Pagato"
    const char* movementBox;   // " Pagamento "
    const char* toDoLabel;     // "Da Pagare"
    const char* futureDate;    // the refusal of a date after today
};

const CashFormKind& PaymentsKind();
const CashFormKind& CollectionsKind();

} // namespace corvan::treasury
