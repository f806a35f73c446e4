/*
 * Hands control to TickmeterMain and returns its result as exit status.
 */
#include "app/tickmeter.h"

int main()
{
    return TickmeterMain();
}
