/* A stand-in for the payment-flow product's library: it keeps the arguments of the last call of its
   entry, which the tests read back through FakeSyncLastCall. */
#include <stdio.h>

static char g_last[4096];
static int g_calls;

__attribute__((visibility("default"))) int SincronizzaOrdinativi(const char* connect, const char* lastSync, const char* session, int direct,
                                                                int zero1, int zero2)
{
    snprintf(g_last, sizeof g_last, "%s|%s|%s|%d|%d|%d", connect ? connect : "(null)", lastSync ? lastSync : "(null)",
             session ? session : "(null)", direct, zero1, zero2);
    ++g_calls;
    return 1;
}

__attribute__((visibility("default"))) const char* FakeSyncLastCall(void) { return g_last; }
__attribute__((visibility("default"))) int FakeSyncCalls(void) { return g_calls; }
