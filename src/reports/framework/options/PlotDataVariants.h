// The plot records of the pore-size reports: an overlay choice over CPlotData and the words of each kind.
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "reports/framework/options/PlotData.h"

// The enumerations held by the variants, stored as 16-bit values (their texts belong to the report kinds).
enum BJHPlotDataEnum : uint16_t { kBJHPlotNothing = 0, kBJHPlotCumulativeVolume = 2 };
enum HKOverlayEnum : uint16_t { kHKOverlayNothing = 0 };
enum MPOverlayEnum : uint16_t { kMPOverlayNothing = 0 };

template <typename TOverlay>
class OverlayPlotData : public CPlotData {
 public:
  void SetDefaults() override {
    CPlotData::SetDefaults();
    m_overlay = 0;
  }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override {
    CPlotData::SerializeMembers(archive, version);
    archive.Transfer(m_overlay);
  }

  TOverlay GetOverlay() const { return static_cast<TOverlay>(m_overlay); }
  void SetOverlay(uint16_t overlay) { m_overlay = overlay; }

 private:
  uint16_t m_overlay = 0;
};

class CBJHPlotData : public OverlayPlotData<BJHPlotDataEnum> {
 public:
  void SetDefaults() override;
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;
  // The base conversion, then the x axis: linear when byte 1 of the block is set.
  void ConvertOldOptions(const SOldPlotBlock& block) override;

  EPlotXAxisEnum GetXAxis() const { return static_cast<EPlotXAxisEnum>(m_xAxis); }
  void SetXAxis(uint16_t axis) { m_xAxis = axis; }
  BJHPlotDataEnum GetYQuantity() const { return static_cast<BJHPlotDataEnum>(m_yQuantity); }
  void SetYQuantity(uint16_t quantity) { m_yQuantity = quantity; }
  // The units of the y quantity: volumes for 2 and 4, per width for 3, areas for 5 and 7, per width
  // for 6; the invalid units for any other quantity.
  CUnitList GetYUnits() const;

 private:
  uint16_t m_xAxis = 0;
  uint16_t m_yQuantity = kBJHPlotCumulativeVolume;
};

// The overlay choice is the x quantity; a 32-bit y quantity follows from version 2 on.
template <typename TOverlay>
class TXYPlotData : public OverlayPlotData<TOverlay> {
 public:
  uint8_t GetVersion() const override { return 2; }
  void SetDefaults() override {
    OverlayPlotData<TOverlay>::SetDefaults();
    m_yQuantity = 2;
  }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override {
    OverlayPlotData<TOverlay>::SerializeMembers(archive, version);
    // A version-1 record leaves the y quantity as it was.
    if (archive.IsStoring() || version > 1) archive.Transfer(m_yQuantity);
  }

  TOverlay GetXQuantity() const { return this->GetOverlay(); }
  int32_t GetYQuantity() const { return m_yQuantity; }
  void SetYQuantity(int32_t quantity) { m_yQuantity = quantity; }

 private:
  int32_t m_yQuantity = 2;
};

class HKPlotData : public TXYPlotData<HKOverlayEnum> {
 public:
  // The pore-volume units; per width for the differential quantity 3 (any other is drawn as 2).
  CUnitList GetYUnitType() const;
};
class MPPlotData : public TXYPlotData<MPOverlayEnum> {
 public:
  // Volume, differential volume, area, differential area for 2 to 5; the invalid units otherwise.
  CUnitList GetYUnits() const;
};

// Version 1 carried a point after the base record; it is kept in memory and never written again.
class CDubXIsoPlotData : public CPlotData {
 public:
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  const SPlotPoint& GetOldPoint() const { return m_oldPoint; }

 private:
  SPlotPoint m_oldPoint;
};
