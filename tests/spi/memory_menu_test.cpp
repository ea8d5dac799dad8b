// The Device menu's nineteen memory items: what each sets on the panel it
// opens (class, caption, size, grid rows, page size, the fill and copy edits'
// texts and lengths), as one table.

#include "tests/spi/memory_fixture.h"

#include "common/memory/memory_model.h"
#include "common/memory/memory_views.h"
#include "spi/panels/eeprom.h"
#include "spi/panels/large_flash.h"
#include "spi/panels/sa3_eeprom.h"
#include "spi/panels/small_ee.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <ostream>
#include <string>

namespace {

// An edit's preset: its length and its text (null: left as the panel has it).
// The From edit keeps the form's "0000" where the item sets no text, whole
// also where the item gives it 3 characters (the edit grows to hold it).
struct EditPreset {
    // The edit's maxLength, which is compared whenever the edit is checked, even when text is
    // null.
    int length;
    // The exact text expected, e.g. {2, "7F"} for mnu1K's To edit, the last address of 128 bytes
    // in hex.
    const char* text;
};

// One row per Device-menu item, holding what the panel it opens must show right after opening;
// gridRows 0 marks a panel that is checked only for class, size, page and write time.
struct MenuCase {
    const char* item;
    // The class name without its namespace; the test prefixes serevo:: before comparing it with
    // the meta-object's name.
    const char* panelClass;
    // Data rows of 16 bytes plus the header, i.e. size / 16 + 1: 512 bytes give 32 + 1 = 33. It is
    // 0 for the flash items.
    int gridRows; // with the header row
    // The window title; it is null for the flash items, whose title is never compared.
    const char* caption;
    // The size label's text in decimal bytes, e.g. "131072" for the item captioned 128k.
    const char* size;
    const char* page; // the page size selected
    // The expected cycle-time spin box value: 10 for the small panel and the 128k-to-1M panels, 5
    // for the rest.
    int writeTime;
    // From and To span the whole chip; To is the size minus one in hex, so 2048 gives "7FF".
    EditPreset from, to;
    // The Copy Block presets split the chip into halves: the end is size/2 − 1 and the target is
    // size/2, so 256 gives "7F" and "80".
    EditPreset copyStart, copyEnd, target; // length 0: no Copy Block
    // The expected word-address text; it is given for mnu8Kx8 ("0000") and for the four 128k-to-1M
    // items ("00000").
    const char* wordAddress;               // null: not preset
};

// gtest prints this for a failing parameter, so a failure names the menu item rather than dumping
// the struct's bytes.
void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.item;
}

// Each instantiated row runs PresetsItsPanel on its own fixture object, with its own SetUp and
// TearDown.
class MemoryMenu : public SpiMemoryFixture, public ::testing::WithParamInterface<MenuCase> {};

// An ASSERT in a void helper returns only from the helper: a missing edit fails the test, but the
// caller still goes on to check the other edits.
void expectEdit(const QLineEdit* edit, const EditPreset& preset, const char* name) {
    ASSERT_NE(edit, nullptr) << name;
    EXPECT_EQ(edit->maxLength(), preset.length) << name;
    // When text is null, only the length is compared and the edit's content is left unchecked.
    if (preset.text) {
        EXPECT_EQ(edit->text(), QLatin1String(preset.text)) << name;
    }
}

// The checks run from the controls every panel has down to the grid and edits that only the grid
// panels have.
TEST_P(MemoryMenu, PresetsItsPanel) {
    const MenuCase& c = GetParam();
    // open yields nullptr when the item is missing or disabled, or when no sub-window appeared,
    // and that stops the test here.
    QWidget* panel = open(c.item);
    ASSERT_NE(panel, nullptr);
    // The full qualified class names are compared, e.g. "serevo::TfrmSmallEE" for mnu16B, so a
    // panel of a related but different class fails.
    EXPECT_STREQ(panel->metaObject()->className(),
                 (std::string("serevo::") + c.panelClass).c_str());
    // The widgets are found by object name among all descendants, so the label may sit anywhere
    // inside the panel.
    EXPECT_EQ(panel->findChild<QLabel*>("lblDeviceSize")->text(), QLatin1String(c.size));
    // This is compared as the combo box's shown text, e.g. "64" for every flash item.
    EXPECT_EQ(panel->findChild<QComboBox*>("cmbPageSize")->currentText(), QLatin1String(c.page));
    EXPECT_EQ(panel->findChild<QSpinBox*>("spnCycleTime")->value(), c.writeTime);
    // The four flash rows end here, so their null caption and their none presets are never read.
    if (c.gridRows == 0) return; // the flash panel has no grid
    EXPECT_EQ(panel->windowTitle(), QLatin1String(c.caption));
    // Every grid panel must derive from MemoryPanel; otherwise the cast yields null and the test
    // stops.
    auto* memory = qobject_cast<MemoryPanel*>(panel);
    ASSERT_NE(memory, nullptr);
    // The model holds data rows only, so one is added for the header: mnu16B has 1 model row and
    // expects 2.
    EXPECT_EQ(memory->stgMemory->model()->rowCount() + 1, c.gridRows);
    // The first cell of a freshly opened panel must show the blank value FF.
    EXPECT_EQ(memory->stgMemory->model()->index(0, 0).data().toString(), "FF");
    expectEdit(panel->findChild<QLineEdit*>("edtFrom"), c.from, "edtFrom");
    expectEdit(panel->findChild<QLineEdit*>("edtTo"), c.to, "edtTo");
    // isVisibleTo(panel) asks whether the button would be shown if the panel were, so the check
    // holds whether or not the sub-window is on screen.
    if (c.copyStart.length == 0) {
        EXPECT_FALSE(memory->btnCopy->isVisibleTo(panel));
    } else {
        expectEdit(panel->findChild<QLineEdit*>("edtCopyStart"), c.copyStart, "edtCopyStart");
        expectEdit(panel->findChild<QLineEdit*>("edtCopyEnd"), c.copyEnd, "edtCopyEnd");
        expectEdit(panel->findChild<QLineEdit*>("edtTargetStart"), c.target, "edtTargetStart");
    }
    // Rows with a null word address skip this check, which leaves the label unchecked on those
    // panels.
    if (c.wordAddress) {
        EXPECT_EQ(memory->lblWordAddress->text(), QLatin1String(c.wordAddress));
    }
}

// Length 0 with no text. For the 128k-to-1M rows it marks the missing Copy Block, and for the
// flash rows it fills fields the test returns before reading.
constexpr EditPreset none{0, nullptr};

// The test names come from the item, e.g. Items/MemoryMenu.PresetsItsPanel/mnu16B. gtest needs
// each name to be unique and made of letters, digits and underscores, and all the item names are.
INSTANTIATE_TEST_SUITE_P(
    Items, MemoryMenu,
    ::testing::Values(MenuCase{"mnu16B",
                               "TfrmSmallEE",
                               2,
                               "16 Byte (128 bit) EEPROM",
                               "16",
                               "8",
                               10,
                               {1, "0"},
                               {1, "F"},
                               {1, "0"},
                               {1, "7"},
                               {1, "8"},
                               nullptr},
                      MenuCase{"mnu1K",
                               "TfrmSmallEE",
                               9,
                               "128 Byte (1024 bit) EEPROM",
                               "128",
                               "16",
                               10,
                               {2, "00"},
                               {2, "7F"},
                               {2, "00"},
                               {2, "3F"},
                               {2, "40"},
                               nullptr},
                      MenuCase{"mnu2K",
                               "TfrmSmallEE",
                               17,
                               "256 Byte (2048 bit) EEPROM",
                               "256",
                               "8",
                               10,
                               {2, "00"},
                               {2, "FF"},
                               {2, "00"},
                               {2, "7F"},
                               {2, "80"},
                               nullptr},
                      MenuCase{"mnu4K",
                               "TfrmSmallEE",
                               33,
                               "512 Byte (4096 bit) EEPROM",
                               "512",
                               "16",
                               10,
                               {3, "000"},
                               {3, "1FF"},
                               {3, "000"},
                               {3, "0FF"},
                               {3, "100"},
                               nullptr},
                      MenuCase{"mnu8K",
                               "TfrmEEPROM",
                               65,
                               "1024 Byte (8192 bit) EEPROM",
                               "1024",
                               "16",
                               5,
                               {3, "000"},
                               {3, "3FF"},
                               {3, "000"},
                               {3, "1FF"},
                               {3, "200"},
                               nullptr},
                      MenuCase{"mnu16K",
                               "TfrmEEPROM",
                               129,
                               "2048 Byte (16384 bit) EEPROM",
                               "2048",
                               "32",
                               5,
                               {3, "000"},
                               {3, "7FF"},
                               {3, "000"},
                               {3, "3FF"},
                               {3, "400"},
                               nullptr},
                      MenuCase{"mnu4Kx8",
                               "TfrmEEPROM",
                               257,
                               "4096 Byte (32768 bit) EEPROM",
                               "4096",
                               "8",
                               5,
                               {4, "0000"},
                               {3, "FFF"},
                               {3, "000"},
                               {4, "7FF"},
                               {3, "800"},
                               nullptr},
                      MenuCase{"mnu8Kx8",
                               "TfrmEEPROM",
                               513,
                               "8192 Byte (64K bit) EEPROM",
                               "8192",
                               "8",
                               5,
                               {4, "0000"},
                               {4, "1FFF"},
                               {4, "0000"},
                               {4, "FFF"},
                               {4, "1000"},
                               "0000"},
                      MenuCase{"mnu16Kx8",
                               "TfrmEEPROM",
                               1025,
                               "16384 Byte (128K bit) EEPROM",
                               "16384",
                               "8",
                               5,
                               {4, "0000"},
                               {4, "3FFF"},
                               {4, "0000"},
                               {4, "1FFF"},
                               {4, "2000"},
                               nullptr},
                      MenuCase{"mnu32Kx8",
                               "TfrmEEPROM",
                               2049,
                               "32768 Byte (256K bit) EEPROM",
                               "32768",
                               "8",
                               5,
                               {4, "0000"},
                               {4, "7FFF"},
                               {4, "0000"},
                               {4, "3FFF"},
                               {4, "4000"},
                               nullptr},
                      MenuCase{"mnu64Kx8",
                               "TfrmEEPROM",
                               4097,
                               "65536 Byte (512K bit) EEPROM",
                               "65536",
                               "8",
                               5,
                               {4, "0000"},
                               {4, "FFFF"},
                               {4, "0000"},
                               {4, "7FFF"},
                               {4, "8000"},
                               nullptr},
                      MenuCase{"mnu128k",
                               "Tfrm3saEEPROM",
                               8193,
                               "128k Byte (1M bit)",
                               "131072",
                               "16",
                               10,
                               {5, "0000"},
                               {5, "1FFFF"},
                               none,
                               none,
                               none,
                               "00000"},
                      MenuCase{"mnu256k",
                               "Tfrm3saEEPROM",
                               16385,
                               "256k Byte (2M bit)",
                               "262144",
                               "16",
                               10,
                               {5, "0000"},
                               {5, "3FFFF"},
                               none,
                               none,
                               none,
                               "00000"},
                      MenuCase{"mnu512k",
                               "Tfrm3saEEPROM",
                               32769,
                               "512k Byte (4M bit)",
                               "524288",
                               "16",
                               10,
                               {5, "0000"},
                               {5, "7FFFF"},
                               none,
                               none,
                               none,
                               "00000"},
                      MenuCase{"mnu1M",
                               "Tfrm3saEEPROM",
                               65537,
                               "1M Byte (8M bit)",
                               "1048576",
                               "16",
                               10,
                               {5, "0000"},
                               {5, "FFFFF"},
                               none,
                               none,
                               none,
                               "00000"},
                      MenuCase{"mnu2M", "TfrmLargeFlash", 0, nullptr, "2097152", "64", 5, none,
                               none, none, none, none, nullptr},
                      MenuCase{"mnu4M", "TfrmLargeFlash", 0, nullptr, "4194304", "64", 5, none,
                               none, none, none, none, nullptr},
                      MenuCase{"mnu8M", "TfrmLargeFlash", 0, nullptr, "8388608", "64", 5, none,
                               none, none, none, none, nullptr},
                      MenuCase{"mnu16M", "TfrmLargeFlash", 0, nullptr, "16777216", "64", 5, none,
                               none, none, none, none, nullptr}),
    [](const auto& info) { return std::string(info.param.item); });

} // namespace
