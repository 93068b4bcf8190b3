#pragma once

// Builds files of the document format by hand, straight from the byte layout,
// so that tests do not check the writer against itself.

#include "settings/TSettings.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

class FileBuilder {
public:
    std::vector<std::byte> bytes;

    std::size_t Size() const { return bytes.size(); }

    FileBuilder& Byte(std::uint8_t v)
    {
        bytes.push_back(static_cast<std::byte>(v));
        return *this;
    }
    FileBuilder& Int32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            Byte(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    FileBuilder& Double(double v)
    {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i)
            Byte(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    FileBuilder& Units(const std::u16string& s)
    {
        for (char16_t c : s) {
            Byte(static_cast<std::uint8_t>(c & 0xFF));
            Byte(static_cast<std::uint8_t>(c >> 8));
        }
        return *this;
    }
    FileBuilder& WideString(const std::u16string& s)
    {
        Int32(static_cast<std::int32_t>(s.size()));
        return Units(s);
    }
    FileBuilder& Font(const FontSetting& f)
    {
        Byte(f.charset).Int32(static_cast<std::int32_t>(f.color)).Byte(static_cast<std::uint8_t>(f.name.size()));
        Units(f.name).Byte(f.pitch).Int32(f.pixelsPerInch).Int32(f.size).Byte(f.style);
        return *this;
    }
    FileBuilder& Zeros(std::size_t n)
    {
        bytes.insert(bytes.end(), n, std::byte{0});
        return *this;
    }

    // --- sections, in the order of the table -----------------------------------
    FileBuilder& Sections2To8(const TSettings& s)
    {
        Font(s.FontDialog1).Font(s.FontDialog2);
        for (double v : {s.KrankEd, s.UrlaubEd, s.FreiEd, s.LohnEd, s.FeierFEd, s.SonnTagFEd, s.SamstagFEd,
                         s.Schicht1FEd, s.Schicht2FEd, s.Schicht3FEd, s.RandEd, s.ZellEd})
            Double(v);
        WideString(s.WaehrEd).WideString(s.NameEd);
        for (auto c : {s.ColorComboBox1, s.ColorComboBox2, s.ColorComboBox3, s.ColorComboBox4})
            Int32(static_cast<std::int32_t>(c));
        for (int i = 0; i < 27; ++i)
            Byte(s.FeiertageList[static_cast<std::size_t>(i)]);
        return *this;
    }
    FileBuilder& Section9(const TSettings& s)
    {
        Double(s.DateTimePicker2).Byte(s.CheckBox1).Byte(s.CheckBox2).Byte(s.CheckBox3);
        for (double v : {s.Std1, s.Std2, s.Std3, s.Faktor1Ed, s.Faktor2Ed, s.Faktor3Ed})
            Double(v);
        return *this;
    }
    FileBuilder& Section10(const TSettings& s) { return Byte(s.DonotShowEURCheck); }
    FileBuilder& Section11(const TSettings& s)
    {
        for (double v : {s.DateTimePicker3, s.DateTimePicker4, s.DateTimePicker5, s.DateTimePicker6, s.DateTimePicker7,
                         s.DateTimePicker8})
            Double(v);
        return *this;
    }
    FileBuilder& Sections12To13(const TSettings& s)
    {
        return WideString(s.KopfzeileEd).Font(s.FontDialog4).Byte(s.ShowSumFormatCheck);
    }
    // A block (section 14, 15 or 16) with every month flag 0 but those that
    // `month` writes; `month` returns false for an empty month.
    FileBuilder& Block(const std::function<bool(int year, int month, FileBuilder&)>& month = {})
    {
        for (int y = 2000; y <= 2100; ++y)
            for (int m = 1; m <= 12; ++m) {
                FileBuilder body;
                const bool present = month && month(y, m, body);
                Byte(present ? 1 : 0);
                bytes.insert(bytes.end(), body.bytes.begin(), body.bytes.end());
            }
        return *this;
    }
    FileBuilder& Sections17To20(const TSettings& s)
    {
        Byte(s.ShowUrlaubeCheck).Byte(s.UeberAbzugCheck).Double(s.JUrlaubEd).Byte(s.CheckBox4).Byte(s.CheckBox5);
        for (double v : {s.Std4, s.Std5, s.Faktor4Ed, s.Faktor5Ed})
            Double(v);
        return *this;
    }
    FileBuilder& Sections23To28(const TSettings& s, const std::function<double(int year, int month)>& ueber)
    {
        Byte(s.TimeAusGleich);
        for (bool t : s.FeiertageList)
            Byte(t);
        for (int y = 2000; y <= 2100; ++y)
            for (int m = 1; m <= 12; ++m)
                Double(ueber(y, m));
        Byte(s.NachtStundenCheck).Double(s.DateTimePicker9).Double(s.DateTimePicker10).Double(s.NachtFaktorEd);
        Byte(s.markcheck1).Byte(s.markcheck2).Int32(s.mark1ed).Int32(s.mark2ed);
        return Byte(s.NoNightOnHolidaysCheck);
    }
};
