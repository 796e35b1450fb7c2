#!/usr/bin/python3
"""Writes riverside_terrace.json, the sample model of the host stand-in: a
two-storey terraced house with a flat roof, 12 m by 8 m, on a site by a river.

Every element has the " Element Specific" set (IfcEntity, Name), a common
property set, base quantities, material layers, a Uniclass reference and a
box geometry. Run it again after changing it; the output is deterministic.
"""
import hashlib
import json
import os

IFC_CHARS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$"


def guid(name):
    """A 22-character IFC GUID derived from the element's name."""
    digest = int.from_bytes(hashlib.sha1(name.encode()).digest()[:16], "big")
    out = ""
    for _ in range(22):
        out = IFC_CHARS[digest % 64] + out
        digest //= 64
    return out


class Ids:
    def __init__(self):
        self.next = 1000

    def take(self):
        self.next += 1
        return self.next


IDS = Ids()


def q(value, unit):
    return {"value": round(value, 4), "unit": unit}


def element(entity, name, sets, materials, classification, box, color, description=""):
    (x0, y0, z0, x1, y1, z1) = box
    volume = abs((x1 - x0) * (y1 - y0) * (z1 - z0))
    props = {" Element Specific": {"IfcEntity": entity, "Name": name, "GUID": guid(name)}}
    props.update(sets)
    return {
        "id": IDS.take(),
        "entity": entity,
        "name": name,
        "description": description,
        "guid": guid(name),
        "properties": props,
        "materials": [{"name": m, "thickness": t} for (m, t) in materials],
        "classification": classification,
        "volume": round(volume, 4),
        "geometry": {"boxes": [[round(v, 4) for v in box]]},
        "color": color,
    }


EXTERIOR_WALL = [("Lime plaster", 0.015), ("Clay brick", 0.24), ("Mineral wool", 0.12), ("Silicate render", 0.01)]
INTERIOR_WALL = [("Gypsum board", 0.0125), ("Steel stud", 0.075), ("Gypsum board", 0.0125)]
FLOOR_SLAB = [("Cement screed", 0.06), ("Impact sound insulation", 0.03), ("Reinforced concrete C30/37", 0.2)]
ROOF_SLAB = [("Gravel", 0.05), ("Bitumen membrane", 0.005), ("PIR insulation", 0.16), ("Reinforced concrete C30/37", 0.2)]

LENGTH, DEPTH, HEIGHT = 12.0, 8.0, 3.0


def wall(storey, label, x0, y0, x1, y1, z, exterior):
    thickness = 0.385 if exterior else 0.1
    length = max(abs(x1 - x0), abs(y1 - y0))
    if x0 == x1:
        box = (x0 - thickness / 2, y0, z, x0 + thickness / 2, y1, z + HEIGHT)
    else:
        box = (x0, y0 - thickness / 2, z, x1, y0 + thickness / 2, z + HEIGHT)
    name = f"{storey} {label} wall"
    sets = {
        "Pset_WallCommon": {
            "IsExternal": exterior,
            "LoadBearing": exterior,
            "FireRating": "REI 90" if exterior else None,
            "ThermalTransmittance": q(0.21 if exterior else 1.9, "W/(m2K)"),
        },
        "Qto_WallBaseQuantities": {
            "Length": q(length, "m"),
            "Height": q(HEIGHT, "m"),
            "Width": q(thickness, "m"),
            "NetSideArea": q(length * HEIGHT, "m2"),
            "NetVolume": q(length * HEIGHT * thickness, "m3"),
        },
    }
    ref = "EF_25_10_25" if exterior else "EF_25_10_40"
    return element("IfcWall", name, sets, EXTERIOR_WALL if exterior else INTERIOR_WALL, [ref, "21-02 10 10" if exterior else "21-03 10 10"], box,
                   "#c8b49a" if exterior else "#e6e6e6", "Cavity brick wall" if exterior else "Stud partition")


def slab(name, z, thickness, layers, ref, roof):
    box = (0.0, 0.0, z - thickness, LENGTH, DEPTH, z)
    area = LENGTH * DEPTH
    sets = {
        "Pset_SlabCommon": {"IsExternal": roof, "LoadBearing": True, "PitchAngle": q(0.0, "deg")},
        "Qto_SlabBaseQuantities": {
            "Width": q(thickness, "m"),
            "Perimeter": q(2 * (LENGTH + DEPTH), "m"),
            "NetArea": q(area, "m2"),
            "NetVolume": q(area * thickness, "m3"),
        },
    }
    return element("IfcSlab", name, sets, layers, [ref], box, "#9e9e9e", "Flat roof" if roof else "Floor slab")


def opening_element(entity, storey, label, x, y, z, width, height, exterior):
    box = (x, y - 0.05, z, x + width, y + 0.05, z + height)
    name = f"{storey} {label}"
    common = "Pset_DoorCommon" if entity == "IfcDoor" else "Pset_WindowCommon"
    quantities = "Qto_DoorBaseQuantities" if entity == "IfcDoor" else "Qto_WindowBaseQuantities"
    sets = {
        common: {"IsExternal": exterior, "FireRating": "EI 30" if entity == "IfcDoor" and not exterior else None},
        quantities: {"Width": q(width, "m"), "Height": q(height, "m"), "Area": q(width * height, "m2")},
        "Identity Data": {"Mark": {"value": IDS.next % 100, "type": "integer"}},
    }
    if entity == "IfcDoor":
        layers = [("Oak", 0.04)]
        refs = ["EF_25_30_25"]
        color = "#8b5a2b"
    else:
        layers = [("Aluminium frame", 0.07), ("Triple glazing", 0.044)]
        refs = ["EF_25_30_97"]
        color = "#9ecae1"
    return element(entity, name, sets, layers, refs, box, color)


def beam(storey, index, z):
    y = DEPTH / 3 * index
    box = (0.0, y - 0.1, z - 0.3, LENGTH, y + 0.1, z)
    name = f"{storey} beam B{index}"
    sets = {
        "Pset_BeamCommon": {"LoadBearing": True, "Span": q(LENGTH, "m"), "Slope": q(0.0, "deg")},
        "Qto_BeamBaseQuantities": {
            "Length": q(LENGTH, "m"),
            "CrossSectionArea": q(0.00539, "m2"),
            "NetVolume": q(0.00539 * LENGTH, "m3"),
            "NetWeight": q(0.00539 * LENGTH * 7850, "kg"),
        },
    }
    return element("IfcBeam", name, sets, [("Steel S355", 0.0)], ["EF_20_10_30"], box, "#4a6fa5", "IPE 300")


def storey(name, index):
    z = index * HEIGHT
    children = [
        wall(name, "south", 0, 0, LENGTH, 0, z, True),
        wall(name, "east", LENGTH, 0, LENGTH, DEPTH, z, True),
        wall(name, "north", 0, DEPTH, LENGTH, DEPTH, z, True),
        wall(name, "west", 0, 0, 0, DEPTH, z, True),
        wall(name, "partition", 6.0, 0, 6.0, DEPTH, z, False),
        slab(f"{name} floor slab", z, 0.29, FLOOR_SLAB, "EF_30_20", False),
    ]
    for i, x in enumerate([1.5, 4.0, 8.0, 10.5]):
        children.append(opening_element("IfcWindow", name, f"window W{index}{i + 1}", x, 0.0, z + 0.9, 1.2, 1.4, True))
    if index == 0:
        children.append(opening_element("IfcDoor", name, "entrance door D01", 5.5, DEPTH, z, 1.0, 2.1, True))
    children.append(opening_element("IfcDoor", name, f"inner door D{index}2", 6.0, 4.0, z, 0.9, 2.1, False))
    children.append(beam(name, 1, z + HEIGHT))
    children.append(beam(name, 2, z + HEIGHT))
    entry = {
        "id": IDS.take(),
        "entity": "IfcBuildingStorey",
        "name": name,
        "guid": guid(name),
        "properties": {
            " Element Specific": {"IfcEntity": "IfcBuildingStorey", "Name": name},
            "Pset_BuildingStoreyCommon": {"Elevation": q(z, "m"), "EntranceLevel": index == 0, "AboveGround": True},
        },
        "children": children,
    }
    return entry


def model():
    storeys = [storey("Ground floor", 0), storey("First floor", 1)]
    storeys[-1]["children"].append(slab("Roof slab", 2 * HEIGHT + 0.415, 0.415, ROOF_SLAB, "EF_30_10", True))
    building = {
        "id": IDS.take(),
        "entity": "IfcBuilding",
        "name": "Riverside Terrace No. 4",
        "guid": guid("building"),
        "properties": {
            " Element Specific": {"IfcEntity": "IfcBuilding", "Name": "Riverside Terrace No. 4"},
            "Pset_BuildingCommon": {"NumberOfStoreys": {"value": 2, "type": "integer"}, "YearOfConstruction": "2024", "IsLandmarked": False},
        },
        "children": storeys,
    }
    site = {
        "id": IDS.take(),
        "entity": "IfcSite",
        "name": "Riverside plot 4",
        "guid": guid("site"),
        "properties": {" Element Specific": {"IfcEntity": "IfcSite", "Name": "Riverside plot 4"}, "Pset_SiteCommon": {"TotalArea": q(310.0, "m2")}},
        "children": [building],
    }
    project = {
        "id": IDS.take(),
        "entity": "IfcProject",
        "name": "Riverside Terrace",
        "description": "Sample model of the Teskar host stand-in",
        "guid": guid("project"),
        "properties": {" Element Specific": {"IfcEntity": "IfcProject", "Name": "Riverside Terrace"}},
        "children": [site],
    }
    # Ids are taken depth first from the leaves up; give the tree ascending ids from the top.
    renumber(project, iter(range(1001, 10000)))
    return {
        "source": "Riverside Terrace.ifc",
        "classifications": [
            {"name": "Uniclass", "edition": "2015", "references": [
                {"identification": "EF", "name": "Elements/functions", "references": [
                    {"identification": "EF_20", "name": "Structural elements", "references": [
                        {"identification": "EF_20_10", "name": "Superstructure", "references": [
                            {"identification": "EF_20_10_30", "name": "Beams"}]}]},
                    {"identification": "EF_25", "name": "Walls and barriers", "references": [
                        {"identification": "EF_25_10", "name": "Walls", "references": [
                            {"identification": "EF_25_10_25", "name": "External walls"},
                            {"identification": "EF_25_10_40", "name": "Internal walls"}]},
                        {"identification": "EF_25_30", "name": "Doors and windows", "references": [
                            {"identification": "EF_25_30_25", "name": "Doors"},
                            {"identification": "EF_25_30_97", "name": "Windows"}]}]},
                    {"identification": "EF_30", "name": "Roofs, floors and paving", "references": [
                        {"identification": "EF_30_10", "name": "Roofs"},
                        {"identification": "EF_30_20", "name": "Floors"}]}]}]},
            {"name": "OmniClass Table 21", "references": [
                {"identification": "21-02 10", "name": "Exterior Vertical Enclosures", "references": [
                    {"identification": "21-02 10 10", "name": "Exterior Walls"}]},
                {"identification": "21-03 10", "name": "Interior Construction", "references": [
                    {"identification": "21-03 10 10", "name": "Interior Partitions"}]}]},
        ],
        "objects": [project],
    }


def renumber(node, ids):
    node["id"] = next(ids)
    keys = list(node.keys())
    node_items = {k: node[k] for k in keys}
    node.clear()
    node["id"] = node_items.pop("id")
    node.update(node_items)
    for child in node.get("children", []):
        renumber(child, ids)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "riverside_terrace.json"), "w", encoding="utf-8") as out:
        json.dump(model(), out, indent=1, ensure_ascii=False)
        out.write("\n")
