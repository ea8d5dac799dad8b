// The message and sequence editors beside the table and the sends under them
// in the SPI expert mode, and a quit request under its modal boxes: the cases
// both programs share, on this program's windows.
#include "tests/spi/expert_editor_program.h"
#include "tests/support/editor_table_cases.h"
#include "tests/support/modal_quit_cases.h"
#include "tests/support/send_editor_cases.h"
#include "tests/support/sequence_editor_cases.h"

INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, EditorTable, SerevoEditorProgram);
INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, SequenceEditorTable, SerevoEditorProgram);
INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, ModalQuit, SerevoEditorProgram);
INSTANTIATE_TYPED_TEST_SUITE_P(Serevo, SendUnderEditor, SerevoEditorProgram);
