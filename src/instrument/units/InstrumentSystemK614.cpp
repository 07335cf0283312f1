#include "instrument/units/InstrumentSystemK614.h"

#include "instrument/model/InstConfigK614.h"
#include "instrument/model/Instrument.h"

CInstrumentSystemK614::CInstrumentSystemK614(CInstrumentComBase* linkOwner, uint16_t unitNumber)
    : CInstrumentSystemBase(linkOwner), m_unitNumber(unitNumber) {}

// The instrument uses the owner's data link: it goes before the base deletes the owner.
CInstrumentSystemK614::~CInstrumentSystemK614() { m_instrument.reset(); }

void CInstrumentSystemK614::SetModelConfiguration(std::shared_ptr<CInstConfigK614> config) {
  m_modelConfig = config;
  SetConfiguration(std::move(config), 0);
}

void CInstrumentSystemK614::SetInstrument(std::unique_ptr<CInstrument> instrument) {
  m_instrument = std::move(instrument);
}
