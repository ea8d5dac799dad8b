// The message and sequence editors beside the table and the sends under them
// in the I2C expert mode, and a quit request under its modal boxes: the cases
// both programs share, on this program's windows.
#include "tests/support/editor_table_cases.h"
#include "tests/support/modal_quit_cases.h"
#include "tests/support/send_editor_cases.h"
#include "tests/support/sequence_editor_cases.h"
#include "tests/tools/expert_editor_program.h"

INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, EditorTable, LintaraEditorProgram);
INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, SequenceEditorTable, LintaraEditorProgram);
INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, ModalQuit, LintaraEditorProgram);
INSTANTIATE_TYPED_TEST_SUITE_P(Lintara, SendUnderEditor, LintaraEditorProgram);
