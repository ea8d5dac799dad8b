// Ending the program or closing the expert window while the message editor is
// open: the cases both programs share, on this program's windows, each way of
// closing in turn.
#include "tests/support/editor_exit_cases.h"
#include "tests/tools/expert_editor_program.h"

INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, EditorExit, editorExitWays<LintaraEditorProgram>);
