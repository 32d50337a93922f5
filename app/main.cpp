// Tovani Care's entry point: the desktop window, or the headless driver.
#include <cstdio>

int main() {
    std::puts("tovani: engine self-check only");
    return 0;
}
