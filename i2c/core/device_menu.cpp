#include "i2c/core/device_menu.h"

#include <QAction>
#include <QMenu>

#include <map>

namespace device_menu {

namespace {

constexpr Entry menu(const char* parent, const char* name, const char* caption,
                     bool hidden = false) {
    return Entry{Kind::Menu, parent, name, caption, hidden};
}

constexpr Entry item(const char* parent, const char* name, const char* caption, const char* handler,
                     const char* formClass, Creation creation) {
    return Entry{Kind::Item, parent, name, caption, false, handler, formClass, creation};
}

constexpr Entry separator(const char* parent, bool hidden) {
    return Entry{Kind::Separator, parent, "", "", hidden};
}

// Hidden items whose handlers do nothing.
constexpr Entry hiddenItem(const char* name, const char* caption) {
    return Entry{Kind::Item, "", name, caption, true};
}

// Menu order; captions exactly as shown, double blanks included.
const Entry kEntries[] = {
    menu("", "mnuADC_DAC", "ADC/DAC", true),
    item("mnuADC_DAC", "mnuPCF8591", "PCF8591", "", "", Creation::None),
    item("mnuADC_DAC", "mnuPCA9691", "PCA9691", "", "", Creation::None),
    menu("", "PCA8581C", "EEPROM"),
    item("PCA8581C", "mnu16Byte", "16 x 8 (128 bit)", "mnu16BClick", "TfrmSmallEE",
         Creation::PerClick),
    item("PCA8581C", "mnu1K", "128 x 8 (1K bit)", "mnu1KClick", "TfrmSmallEE", Creation::PerClick),
    item("PCA8581C", "mnu2K", "256 x 8 (2K bit)", "mnu2KClick", "TfrmSmallEE", Creation::PerClick),
    item("PCA8581C", "mnu4K", "512 x 8 (4K bit)", "mnu4KClick", "TfrmSmallEE", Creation::PerClick),
    item("PCA8581C", "mnu8K", "1K x 8 (8K bit)", "mnu8KClick", "TfrmSmallEE", Creation::PerClick),
    item("PCA8581C", "mnu16K", "2K x 8 (16K bit)", "mnu16KClick", "TfrmSmallEE",
         Creation::PerClick),
    item("PCA8581C", "mnu4Kx8", "4K x 8 (32K bit)", "mnu4Kx8Click", "TfrmEEPROM",
         Creation::PerClick),
    item("PCA8581C", "mnu8Kx8", "8K x 8 (64K bit)", "mnu8Kx8Click", "TfrmEEPROM",
         Creation::PerClick),
    item("PCA8581C", "mnu16Kx8", "16K x 8 (128K bit)", "mnu16Kx8Click", "TfrmEEPROM",
         Creation::PerClick),
    item("PCA8581C", "mnu32Kx8", "32K x 8 (256K bit)", "mnu32Kx8Click", "TfrmEEPROM",
         Creation::PerClick),
    item("PCA8581C", "mnu64Kx8", "64K x 8 (512K bit)", "mnu64Kx8Click", "TfrmEEPROM",
         Creation::PerClick),
    menu("", "mnuIOexpanders", "I/O Expanders"),
    menu("mnuIOexpanders", "mnu4bitIO", "4-bit I/O Expanders"),
    item("mnu4bitIO", "mnuPCA9536", "PCA9536", "mnuPCA9536Click", "TfrmPCA9536", Creation::Once),
    item("mnu4bitIO", "mnuPCA9537", "PCA9537", "mnuPCA9536Click", "TfrmPCA9536", Creation::Once),
    menu("mnuIOexpanders", "mnu8bitIO", "8-bit I/O Expanders"),
    item("mnu8bitIO", "mnuPCA6408", "PCA6408A", "mnuPCA6408Click", "TfrmPCAL9538A", Creation::Once),
    item("mnu8bitIO", "mnuPCAL9538", "PCAL9538", "mnuPCA6408Click", "TfrmPCAL9538A",
         Creation::Once),
    item("mnu8bitIO", "mnuPCAL9554", "PCAL9554", "mnuPCA6408Click", "TfrmPCAL9538A",
         Creation::Once),
    item("mnu8bitIO", "mnuPCA8574", "PCA8574", "mnuPCA8574Click", "TfrmPCA9670",
         Creation::PerClick),
    item("mnu8bitIO", "mnuPCA8574A", "PCA8574A", "mnuPCA8574AClick", "TfrmPCA9670",
         Creation::PerClick),
    item("mnu8bitIO", "mnuPCA9500", "PCA9500", "", "", Creation::None),
    item("mnu8bitIO", "mnuPCA9501", "PCA9501", "", "", Creation::None),
    item("mnu8bitIO", "mnuPCA9502", "PCA9502", "mnuPCA9502Click", "TfrmPCA9502",
         Creation::PerClick),
    item("mnu8bitIO", "mnuPCA9534", "PCA9534", "mnuPCA9554Click", "TfrmPCA9554", Creation::Once),
    item("mnu8bitIO", "mnuPCA9538", "PCA9538", "mnuPCA9554Click", "TfrmPCA9554", Creation::Once),
    item("mnu8bitIO", "mnuPCA9554", "PCA9554", "mnuPCA9554Click", "TfrmPCA9554", Creation::Once),
    item("mnu8bitIO", "mnuPCA9554A", "PCA9554A", "mnuPCA9554Click", "TfrmPCA9554", Creation::Once),
    item("mnu8bitIO", "mnuPCA9556", "PCA9556", "mnuPCA9556Click", "TfrmPCA9556", Creation::Once),
    item("mnu8bitIO", "mnuPCA9557", "PCA9557", "mnuPCA9556Click", "TfrmPCA9556", Creation::Once),
    item("mnu8bitIO", "mnuPCA9574", "PCA9574", "mnuPCA9574Click", "TfrmPCA9574",
         Creation::PerClick),
    item("mnu8bitIO", "mnuPCA9670", "PCA9670", "mnuPCA9670Click", "TfrmPCA9670",
         Creation::PerClick),
    item("mnu8bitIO", "mnuPCA9672", "PCA9672", "mnuPCA9672Click", "TfrmPCA9670",
         Creation::PerClick),
    item("mnu8bitIO", "mnuPCA9674", "PCA9674", "mnuPCA9674Click", "TfrmPCA9670",
         Creation::PerClick),
    item("mnu8bitIO", "mnuPCA9674A", "PCA9674A", "mnuPCA9674AClick", "TfrmPCA9670",
         Creation::PerClick),
    item("mnu8bitIO", "mnuPCF8574", "PCF8574", "mnuPCF8574Click", "TfrmPCA9670",
         Creation::PerClick),
    item("mnu8bitIO", "mnuPCF8574A", "PCF8574A", "mnuPCF8574AClick", "TfrmPCA9670",
         Creation::PerClick),
    menu("mnuIOexpanders", "mnu16bitIO", "16-bit I/O Expanders"),
    item("mnu16bitIO", "mnuPCA8575", "PCA8575", "mnuPCA8575Click", "TfrmPCA9671",
         Creation::PerClick),
    item("mnu16bitIO", "mnuPCA9535", "PCA9535", "mnuPCA9555Click", "TfrmPCA9555", Creation::Once),
    item("mnu16bitIO", "mnuPCA9539", "PCA9539", "mnuPCA9555Click", "TfrmPCA9555", Creation::Once),
    item("mnu16bitIO", "mnuPCA9555", "PCA9555", "mnuPCA9555Click", "TfrmPCA9555", Creation::Once),
    item("mnu16bitIO", "mnuPCA9575", "PCA9575", "mnuPCA9575Click", "TfrmPCA9575",
         Creation::PerClick),
    item("mnu16bitIO", "mnuPCA9671", "PCA9671", "mnuPCA9671Click", "TfrmPCA9671",
         Creation::PerClick),
    item("mnu16bitIO", "mnuPCA9673", "PCA9673", "mnuPCA9673Click", "TfrmPCA9671",
         Creation::PerClick),
    item("mnu16bitIO", "mnuPCA9675", "PCA9675", "mnuPCA9675Click", "TfrmPCA9671",
         Creation::PerClick),
    item("mnu16bitIO", "mnuPCAL6416A", "PCAL6416A", "mnuPCAL9555AClick", "TfrmPCAL9555A",
         Creation::Once),
    item("mnu16bitIO", "mnuPCAL9535A", "PCAL9535A", "mnuPCAL9555AClick", "TfrmPCAL9555A",
         Creation::Once),
    item("mnu16bitIO", "mnuPCAL9539A", "PCAL9539A", "mnuPCAL9555AClick", "TfrmPCAL9555A",
         Creation::Once),
    item("mnu16bitIO", "mnuPCAL9555A", "PCAL9555A", "mnuPCAL9555AClick", "TfrmPCAL9555A",
         Creation::Once),
    item("mnu16bitIO", "mnuPCF8575", "PCF8575", "mnuPCF8575Click", "TfrmPCA9671",
         Creation::PerClick),
    menu("mnuIOexpanders", "mnu24bitIO", "24-bit I/O Expanders"),
    item("mnu24bitIO", "mnuPCAL6524", "PCAL6524", "mnuPCAL6524Click", "TfrmPCAL6524",
         Creation::Once),
    menu("mnuIOexpanders", "mnu40bitIO", "40-bit I/O Expanders"),
    item("mnu40bitIO", "mnuPCA9505", "PCA9505", "mnuPCA9505Click", "TfrmPCA9698", Creation::Once),
    item("mnu40bitIO", "mnuPCA9506", "PCA9506", "mnuPCA9505Click", "TfrmPCA9698", Creation::Once),
    item("mnu40bitIO", "mnuPCA9698", "PCA9698", "mnuPCA9698Click", "TfrmPCA9698", Creation::Once),
    menu("", "mnuLEDBlinkers", "LED Blinkers and Dimmers"),
    menu("mnuLEDBlinkers", "mnuLED2bit", "2-bit Devices"),
    item("mnuLED2bit", "mnuPCA9530", "PCA9530 LED Dimmer with 8-bit PWM", "mnuPCA9530Click",
         "TfrmPCA9530", Creation::Once),
    item("mnuLED2bit", "mnuPCA9550", "PCA9550 LED Blinker with 8-bit PWM", "mnuPCA9550Click",
         "TfrmPCA9550", Creation::Once),
    menu("mnuLEDBlinkers", "mnuLED4bit", "4-bit Devices"),
    item("mnuLED4bit", "mnuPCA9533", "PCA9533 LED Dimmer with 8-bit PWM", "mnuPCA9533Click",
         "TfrmPCA9533", Creation::Once),
    item("mnuLED4bit", "mnuPCA9553", "PCA9553 LED Blinker with 8-bit PWM", "mnuPCA9553Click",
         "TfrmPCA9553", Creation::Once),
    item("mnuLED4bit", "mnuPCA9632", "PCA9632 Low-power LED Driver with 8-bit PWM",
         "mnuPCA9633Click", "TfrmPCA9633", Creation::Once),
    item("mnuLED4bit", "mnuPCA9633", "PCA9633  LED Driver with 8-bit PWM", "mnuPCA9633Click",
         "TfrmPCA9633", Creation::Once),
    menu("mnuLEDBlinkers", "mnuLED8bit", "8-bit Devices"),
    item("mnuLED8bit", "mnuPCA9531", "PCA9531 8-bit LED Dimmer with 8-bit PWM", "mnuPCA9531Click",
         "TfrmPCA9531", Creation::Once),
    item("mnuLED8bit", "mnuPCA9551", "PCA9551 8-bit LED Blinker with 8-bit PWM", "mnuPCA9551Click",
         "TfrmPCA9551", Creation::Once),
    item("mnuLED8bit", "mnuPCA9624", "PCA9624  8-bit 100mA 40V LED Driver with 8-bit PWM",
         "mnuPCA9624Click", "TfrmPCA9634", Creation::Once),
    item("mnuLED8bit", "mnuPCA9634", "PCA9634  8-bit LED Driver with 8-bit PWM", "mnuPCA9634Click",
         "TfrmPCA9634", Creation::Once),
    menu("mnuLEDBlinkers", "mnuLED16bit", "16-bit Devices"),
    item("mnuLED16bit", "mnuPCA9532", "PCA9532  16-bit LED Dimmer with 8-bit PWM",
         "mnuPCA9532Click", "TfrmPCA9532", Creation::Once),
    item("mnuLED16bit", "mnuPCA9552", "PCA9552 16-bit LED Blinker with 8-bit PWM",
         "mnuPCA9552Click", "TfrmPCA9552", Creation::Once),
    item("mnuLED16bit", "mnuPCA9622", "PCA9622  16-bit 100mA 40V LED Driver with 8-bit PWM",
         "mnuPCA9622Click", "TfrmPCA9635", Creation::Once),
    item("mnuLED16bit", "mnuPCA9635", "PCA9635  16-bit LED Driver with 8-bit PWM",
         "mnuPCA9635Click", "TfrmPCA9635", Creation::Once),
    item("mnuLED16bit", "mnuPCA9685", "PCA9685  16-channel LED Driver with 12-bit PWM",
         "mnuPCA9685Click", "TfrmPCA9685", Creation::Once),
    item("mnuLED16bit", "mnuPCA9955", "PCA9955 16-channel  Constant Current LED Driver",
         "mnuPCA9955Click", "TfrmPCA9955", Creation::Once),
    item("mnuLED16bit", "mnuPCA9955A", "PCA9955A 16-channel  Constant Current LED Driver",
         "mnuPCA9955AClick", "TfrmPCA9955A", Creation::PerClick),
    menu("mnuLEDBlinkers", "mnuLED24bit", "24-bit Devices"),
    item("mnuLED24bit", "mnuPCA9626", "PCA9626  100mA 40V LED Driver with 8-bit PWM",
         "mnuPCA9626Click", "TfrmPCA9626", Creation::Once),
    item("mnuLED24bit", "mnuPCA9956A", "PCA9956A  57 mA/20 V constant current LED driver",
         "mnuPCA9956AClick", "TfrmPCA9956A", Creation::Once),
    menu("mnuLEDBlinkers", "mnuLEDDriver", "LED Driver"),
    item("mnuLEDDriver", "mnuSAA1064", "SAA1064 LED Driver", "mnuSAA1064Click", "TfrmSAA1064",
         Creation::Once),
    menu("", "mnuMasterSelector", "Master Selector (2-to-1 demux)"),
    item("mnuMasterSelector", "mnuPCA9541", "PCA9541", "mnuPCA9541Click", "TfrmPCA9541",
         Creation::Once),
    menu("", "mnuMux", "Multiplexers/Switches"),
    item("mnuMux", "mnuPCA9540", "PCA9540B  2-Channel Multiplexer", "mnuPCA9544Click",
         "TfrmPCA954x", Creation::Once),
    item("mnuMux", "mnuPCA9542", "PCA9542A  2-Channel Multiplexer with Interrupt Logic",
         "mnuPCA9544Click", "TfrmPCA954x", Creation::Once),
    item("mnuMux", "mnuPCA9544", "PCA9544A  4-Channel Multiplexer with Interrupt Logic",
         "mnuPCA9544Click", "TfrmPCA954x", Creation::Once),
    item("mnuMux", "mnuPCA9547", "PCA9547 8-Channel Multiplexer", "mnuPCA9544Click", "TfrmPCA954x",
         Creation::Once),
    item("mnuMux", "mnuPCA9543", "PCA9543A  2-Channel Switch with Interrupt Logic",
         "mnuPCA9543Click", "TfrmPCA9543", Creation::Once),
    item("mnuMux", "mnuPCA9545", "PCA9545A  4-Channel Switch with Interrupt Logic",
         "mnuPCA9543Click", "TfrmPCA9543", Creation::Once),
    item("mnuMux", "mnuPCA9546", "PCA9546A  4-Channel Switch", "mnuPCA9543Click", "TfrmPCA9543",
         Creation::Once),
    item("mnuMux", "mnuPCA9548", "PCA9548A 8-Channel Switch", "mnuPCA9543Click", "TfrmPCA9543",
         Creation::Once),
    item("mnuMux", "mnuPCA9549", "PCA9549 Octal Bus Switch", "mnuPCA9543Click", "TfrmPCA9543",
         Creation::Once),
    menu("", "mnuNonVolatile", "Non-volatile Registers"),
    item("mnuNonVolatile", "mnuPCA8550", "PCA8550  4-bit Multiplexed/1-Bit Latched 5-Bit",
         "mnuPCA8550Click", "TfrmPCA8550", Creation::Once),
    item("mnuNonVolatile", "mnuPCA9559", "PCA9559  5-bit Multiplexed/1-Bit Latched 6-Bit",
         "mnuPCA8550Click", "TfrmPCA8550", Creation::Once),
    item("mnuNonVolatile", "mnuPCA9560", "PCA9560  Dual 5-bit Multiplexed 1-Bit Latched",
         "mnuPCA8550Click", "TfrmPCA8550", Creation::Once),
    item("mnuNonVolatile", "mnuPCA9561", "PCA9561  Quad 6-bit Multiplexed", "mnuPCA8550Click",
         "TfrmPCA8550", Creation::Once),
    menu("", "mnuRAM", "RAM / FRAM"),
    item("mnuRAM", "mnuRAM_128_bit", "16 x 8 (128 bit)", "mnuRAM_128_bitClick", "TfrmSmallRAM",
         Creation::PerClick),
    item("mnuRAM", "mnuRAM_1K_bit", "128 x 8 (1K bit)", "mnuRAM_1K_bitClick", "TfrmSmallRAM",
         Creation::PerClick),
    item("mnuRAM", "mnuRAM_2K_bit", "256 x 8 (2K bit)", "mnuRAM_2K_bitClick", "TfrmSmallRAM",
         Creation::PerClick),
    item("mnuRAM", "mnuRAM_4K_bit", "512 x 8 (4K bit)", "mnuRAM_4K_bitClick", "TfrmSmallRAM",
         Creation::PerClick),
    item("mnuRAM", "mnuRAM_8K_bit", "1K x 8 (8K bit)", "mnuRAM_8K_bitClick", "TfrmSmallRAM",
         Creation::PerClick),
    item("mnuRAM", "mnuRAM_16K_bit", "2K x 8 (16K bit)", "mnuRAM_16K_bitClick", "TfrmSmallRAM",
         Creation::PerClick),
    item("mnuRAM", "mnuRAM_32K_bit", "4K x 8 (32K bit)", "mnuRAM_32K_bitClick", "TfrmLargeRAM",
         Creation::PerClick),
    item("mnuRAM", "mnuRAM_64K_bit", "8K x 8 (64K bit)", "mnuRAM_64K_bitClick", "TfrmLargeRAM",
         Creation::PerClick),
    item("mnuRAM", "mnuRAM_128K_bit", "16K x 8 (128K bit)", "mnuRAM_128K_bitClick", "TfrmLargeRAM",
         Creation::PerClick),
    item("mnuRAM", "mnuRAM_256K_bit", "32K x 8 (256K bit)", "mnuRAM_256K_bitClick", "TfrmLargeRAM",
         Creation::PerClick),
    item("mnuRAM", "mnuRAM_512K_bit", "64K x 8 (512K bit)", "mnuRAM_512K_bitClick", "TfrmLargeRAM",
         Creation::PerClick),
    menu("", "RealTimeClocks1", "Real Time Clocks"),
    item("RealTimeClocks1", "mnuPCF8563", "PCF8563", "mnuPCF8563Click", "TfrmPCF8563",
         Creation::Once),
    menu("", "mnuThermal", "Thermal Management"),
    item("mnuThermal", "mnuLM75A", "LM75A  Digital Temperature Sensor", "mnuLM75AClick",
         "TfrmLM75A", Creation::Once),
    item("mnuThermal", "mnuLM75B", "LM75B  Digital Temperature Sensor", "mnuLM75AClick",
         "TfrmLM75A", Creation::Once),
    item("mnuThermal", "mnuNE1617A", "NE1617(A)  Temperature monitor", "mnuNE1617AClick",
         "TfrmNE1617", Creation::Once),
    item("mnuThermal", "mnuPCT2022", "PCT2202 Ultra Low Power 1°C Digital Temperature Sensor",
         "mnuPCT2022Click", "TfrmPCT2022", Creation::Once),
    item("mnuThermal", "mnuPCT2075", "PCT2075 1°C Digital Temperature Sensor", "mnuPCT2075Click",
         "TfrmPCT2075", Creation::Once),
    item("mnuThermal", "mnuSA56004", "SA56004 1°C Digital Temperature Sensor", "mnuSA56004Click",
         "TfrmSA56004", Creation::Once),
    item("mnuThermal", "SE97DDRMemoryModuleTemperatureSensorwithSPD1",
         "SE97B DDR Memory Module Temperature Sensor with SPD",
         "SE97DDRMemoryModuleTemperatureSensorwithSPD1Click", "TfrmSE97", Creation::PerClick),
    item("mnuThermal", "mnuSE98", "SE98A SO-DIMM Temperature Sensor", "mnuSE98Click", "TfrmSE98",
         Creation::Once),
    menu("", "mnuUniversal", "Universal Modes"),
    item("mnuUniversal", "mnuExpert", "Expert Mode", "mnuExpertClick", "TfrmMessage",
         Creation::Once),
    item("mnuUniversal", "UserDefinableDevice", "User Definable Device", "mnuCustomClick",
         "TfrmLongI2C", Creation::Once),
    separator("", true),
    hiddenItem("mnuGPIO", "GPIO Control"),
    separator("", true),
    hiddenItem("mnuSlaveDevice", "Slave Device"),
    hiddenItem("I2CMonitor1", "I2C Monitor"),
};

} // namespace

std::span<const Entry> entries() {
    return kEntries;
}

const Entry* find(const QString& name) {
    for (const Entry& e : kEntries)
        if (*e.name && name == QLatin1String(e.name)) return &e;
    return nullptr;
}

void build(QMenu* deviceMenu) {
    deviceMenu->setObjectName(QStringLiteral("mnuDeviceMenu"));
    deviceMenu->setToolTip(QStringLiteral("Choose device from this menu"));
    deviceMenu->setStatusTip(QStringLiteral("Choose device from this menu"));
    deviceMenu->setToolTipsVisible(true);
    std::map<QString, QMenu*> menus;
    const auto parentOf = [&](const Entry& e) {
        const auto it = menus.find(QLatin1String(e.parent));
        return it == menus.end() ? deviceMenu : it->second;
    };
    for (const Entry& e : kEntries) {
        QMenu* parent = parentOf(e);
        QAction* a = nullptr;
        switch (e.kind) {
        case Kind::Menu: {
            QMenu* sub = parent->addMenu(QString::fromUtf8(e.caption));
            sub->setObjectName(QLatin1String(e.name));
            a = sub->menuAction();
            menus[QLatin1String(e.name)] = sub;
            break;
        }
        case Kind::Separator:
            a = parent->addSeparator();
            break;
        case Kind::Item:
            a = parent->addAction(QString::fromUtf8(e.caption));
            // A handler not built yet keeps the item off; an item with no
            // handler at all is there to click and does nothing.
            a->setEnabled(*e.handler == 0 || registered(QLatin1String(e.name)));
            connectRegistered(a, QLatin1String(e.name));
            break;
        }
        if (*e.name) a->setObjectName(QLatin1String(e.name));
        if (*e.hint) a->setStatusTip(QString::fromUtf8(e.hint));
        a->setVisible(!e.hidden);
    }
}

QAction* action(QMenu* deviceMenu, const QString& name) {
    for (QAction* a : deviceMenu->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    for (QMenu* m : deviceMenu->findChildren<QMenu*>())
        if (m->objectName() == name) return m->menuAction();
    return nullptr;
}

void bind(QMenu* deviceMenu, const QString& name, std::function<void(QAction*)> handler) {
    QAction* a = action(deviceMenu, name);
    if (!a || !handler) return;
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, a, [a, h = std::move(handler)] { h(a); });
}

} // namespace device_menu
