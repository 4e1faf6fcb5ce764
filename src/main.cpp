#include "game_types.h"

int main(int, char**) {
    game::registerGameTypes();
    return 0;
}
