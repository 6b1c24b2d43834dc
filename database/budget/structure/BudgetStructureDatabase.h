#pragma once
// The base tables of the budget in the body's schema: the traditional classification (titles,
// categories and functions, resources, services with their manager, interventions, economic items,
// management codes and the register of budget units CFANAGRAFICAUEB), the harmonised one (missions,
// programmes, titles, macro-aggregates, typologies, categories, COFOG, the UEB118 units), the
// responsibility centres with managers and assignments, cost and revenue centres with their types and
// groups, destinations and classifications; the stored functions "PkContUEB.fnTabBaseE*"/"S*" that
// keep resources and services, and the destinations' entity of "pkContCap".

namespace corvan::db {

// Declares the module "budget_structure". Idempotent; after the creditors module.
void RegisterBudgetStructureDatabase();

} // namespace corvan::db
