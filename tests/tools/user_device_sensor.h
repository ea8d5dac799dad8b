#pragma once
// The definition file of a device "Sensor" at 0x90 with two registers, as a
// save writes it.

inline constexpr char kSensorDefinition[] = "[Device Data]\r\n"
                                            "Address=90\r\n"
                                            "MaxRegister=1\r\n"
                                            "Name=Sensor\r\n"
                                            "\r\n"
                                            "[Register Data]\r\n"
                                            "0=00\r\n"
                                            "1=FF\r\n"
                                            "\r\n"
                                            "[Register Description]\r\n"
                                            "0=Temperature\r\n"
                                            "1=Configuration\r\n";
