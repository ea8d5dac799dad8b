// What the pages name and the tree holds. A word only a comment holds, such
// as pluck, chose or bindFormVar, is no name of the tree.
void presentFunction();
void tick();
void choose();
void bindFormVariable(void* form);
const char* caption();
