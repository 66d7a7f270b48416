#include "app/views/cave_menu_view.h"

void AddCaveMenu(engine::Scene&) {}
