// The Windows tests of the record core, run under Wine here (see
// scripts/test-windows.sh) and as they are on Windows itself. The same
// program serves as the second process of the tests that need one.

#define DOCTEST_CONFIG_IMPLEMENT
#include "support.h"

#include <doctest.h>
#include <string_view>

int main(int argc, char **argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--helper")
        return wintest::helperMain();
    doctest::Context context(argc, argv);
    return context.run();
}
