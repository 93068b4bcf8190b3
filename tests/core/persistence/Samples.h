#pragma once

#include "persistence/Document.h"
#include "persistence/MemoryByteSource.h"

#include <span>
#include <vector>

// Settings in which every field differs from its default, so that a field
// that is not read or written shows.
inline TSettings ChangedSettings()
{
    TSettings s;
    s.KrankEd = 6.5;
    s.UrlaubEd = 7.25;
    s.FreiEd = 3;
    s.LohnEd = 21.75;
    s.FeierFEd = 2;
    s.SonnTagFEd = 2.5;
    s.SamstagFEd = 1.25;
    s.Schicht1FEd = 1.1;
    s.Schicht2FEd = 1.2;
    s.Schicht3FEd = 1.3;
    s.WaehrEd = u"EUR \u20AC";
    s.NameEd = u"Jürgen Öztürk \U0001F600";
    s.DateTimePicker2 = 0.5 / 24;
    s.DateTimePicker3 = 0.75 / 24;
    s.DateTimePicker4 = 1.0 / 24;
    s.DateTimePicker5 = 0.25 / 24;
    s.DateTimePicker6 = 0.125;
    s.DateTimePicker7 = 0.0625;
    s.DateTimePicker8 = 0.03125;
    s.JUrlaubEd = 28;
    s.ShowUrlaubeCheck = false;
    s.TimeAusGleich = true;
    for (std::size_t i = 0; i < s.FeiertageList.size(); ++i)
        s.FeiertageList[i] = i % 3 != 0;
    s.ColorComboBox1 = 0x00102030u;
    s.ColorComboBox2 = 0x00405060u;
    s.ColorComboBox3 = 0x00708090u;
    s.ColorComboBox4 = 0xFF000005u;
    s.FontDialog1 = {u"DejaVu Sans", 9, FontSetting::kBold, 0x000000FFu, 0, 2, 120};
    s.FontDialog2 = {u"Liberation Serif",
                     14,
                     static_cast<std::uint8_t>(FontSetting::kItalic | FontSetting::kUnderline),
                     0x00FF0000u,
                     238,
                     1,
                     96};
    s.FontDialog4 = {u"Mono", 7, FontSetting::kStrikeOut, 0xFF000008u, 1, 0, 72};
    s.RandEd = 12.5;
    s.ZellEd = 0.7;
    s.DonotShowEURCheck = true;
    s.KopfzeileEd = u"Kopf – Zeile";
    s.ShowSumFormatCheck = false;
    s.CheckBox1 = true;
    s.Std1 = 7.5;
    s.Faktor1Ed = 1.25;
    s.UeberAbzugCheck = true;
    s.CheckBox2 = true;
    s.Std2 = 6;
    s.Faktor2Ed = 1.75;
    s.CheckBox3 = true;
    s.Std3 = 150;
    s.Faktor3Ed = 4.5;
    s.CheckBox4 = true;
    s.Std4 = 5;
    s.Faktor4Ed = 1.4;
    s.CheckBox5 = true;
    s.Std5 = 4;
    s.Faktor5Ed = 1.6;
    s.NachtStundenCheck = true;
    s.DateTimePicker9 = 22.0 / 24;
    s.DateTimePicker10 = 5.0 / 24;
    s.NachtFaktorEd = 1.3;
    s.NoNightOnHolidaysCheck = true;
    s.markcheck1 = true;
    s.mark1ed = 9;
    s.markcheck2 = true;
    s.mark2ed = -3;
    return s;
}

inline MemoryByteSource SourceOf(const std::vector<std::byte>& bytes)
{
    return MemoryByteSource(std::span<const std::byte>(bytes));
}
