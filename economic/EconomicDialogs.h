#pragma once
// The economic-accounting windows that the movement forms open: the cost-centre split of a movement
// (economic/cost_centres/FrmDlgDettCdC.h) and the economic-competence dates of an order or invoice
// (economic/FrmDlgDateEC.h). The journal entries of a movement open through the command
// "TFormGestPrimaNota.ShowForm".

#include "economic/FrmDlgDateEC.h"
#include "economic/cost_centres/FrmDlgDettCdC.h"
