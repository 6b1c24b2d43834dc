#pragma once
// The four kinds of real estate as the functions of the module name them.

#include "database/engine/Schema.h"

#include <QString>
#include <array>

namespace corvan::db::realestate {

struct Kind {
    const char* stem;     // of the card's functions: fnPI<stem>Chiave
    const char* package;  // of the card's functions
    const char* table;
    const char* key;
    const char* description;
    const char* purchase; // the purchase or construction amount
    const char* linkStem; // of the cadastre links' functions: fnPI<linkStem>CatUrbIns
    const char* linkPackage;
    const char* urbanLinks;
    const char* landLinks;
    const char* fullList; // the view with the computed columns
};

const std::array<Kind, 4>& Kinds();
const Kind* KindOfTable(const QString& table);

// "Il bene %1 non esiste più: aggiornare i dati"
QString MissingAsset();

void DeclareTables(Module& m);
void DeclareViews(Module& m);
void DeclareCardFunctions();
void DeclareCadastre(Module& m);
void DeclareDisposal();
void DeclareCardPrints();
void DeclareCadastrePrints(Module& m);
void DeclareDeeds(Module& m);
void DeclareSatellites(Module& m);
void DeclareInventoryForms();

} // namespace corvan::db::realestate
