// What the page names and the tree holds.
void presentFunction();
