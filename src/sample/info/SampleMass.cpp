/*
 * Holds the masses and density of a sample as one block that is stored and read in a fixed order.
 * The type comes first, then sample, tare, gross and density, and both transfer methods must keep
 * to that order.
 */
#include "sample/info/SampleMass.h"

#include "persistence/containers/DataArchive.h"

CSampleMass::CSampleMass() { grossMass.SetValue(2.0); }

void CSampleMass::SetDefaults() {
  massType = kEntered;
  sampleMass = DSampleMass();
  tareMass = DSampleMass();
  // Gross is derived from the two values just set, so the three agree.
  grossMass = DSampleMass(tareMass.GetValue() + sampleMass.GetValue());
  density = DSampleDensity();
}

void CSampleMass::ResetForBlank() {
  massType = kEntered;
  sampleMass = DSampleMass(1.0);
  // The tare takes the smallest value its definition allows.
  tareMass = DSampleMass(DSampleMass::Definition().minimum);
  grossMass = DSampleMass(1.0);
  density = DSampleDensity(1.0);
}

bool CSampleMass::ReadMembers(std::istream& in) {
  CDataArchive archive(in);
  // The numbers are read aside first: after a failed read the masses and density keep their old
  // values, though massType may have changed.
  double values[4] = {};
  archive.Transfer(massType);
  for (double& value : values) archive.Transfer(value);
  if (!archive.IsGood()) return false;
  sampleMass = DSampleMass(values[0]);
  tareMass = DSampleMass(values[1]);
  grossMass = DSampleMass(values[2]);
  density = DSampleDensity(values[3]);
  return true;
}

bool CSampleMass::WriteMembers(std::ostream& out) {
  CDataArchive archive(out);
  double values[4] = {sampleMass.GetValue(), tareMass.GetValue(), grossMass.GetValue(), density.GetValue()};
  archive.Transfer(massType);
  for (double& value : values) archive.Transfer(value);
  return archive.IsGood();
}
