// Ending the program or closing the expert window while the message editor is
// open: the cases both programs share, on this program's windows, each way of
// closing in turn.
#include "tests/spi/expert_editor_program.h"
#include "tests/support/editor_exit_cases.h"

INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, EditorExit, editorExitWays<SerevoEditorProgram>);
